#pragma once
// The small functions through which nearly every message reaches the user.

#include "interaction.h"

#include <QString>

// Captions of the standard message boxes.
inline const QString InfoCaption = QStringLiteral("信息");
inline const QString WarningCaption = QStringLiteral("警告");
inline const QString ConfirmCaption = QStringLiteral("确认");
inline const QString ErrorCaption = QStringLiteral("错误");

// A box of the kind with its caption, the text as it is and the single button "确定".
void ShowMessage(TMsgKind kind, const QString &caption, const QString &text);
// Information box: "\r\n", the text and "\t", with the single button "确定".
void ShowInfo(const QString &text);
// The platform's plain box: the program's title as caption, the text as it is, the single button "确定".
void ShowPlainMessage(const QString &text);
// Warning box asking whether to delete `what` ("当前记录" when empty); true for "确定".
bool ConfirmDelete(const QString &what = QString());
// Confirmation box asking whether to do `action`; true for "确定".
bool ConfirmAction(const QString &action);
// Question box with the text as it is, "确定" and "取消"; true for "确定".
bool AskQuestion(const QString &text);
// Information box with the text as it is and the single button "确定".
void ShowInformation(const QString &text);
// Warning box with the text as it is and the single button "确定".
void ShowWarning(const QString &text);
// Warning box with the text as it is, "确定" and "取消"; true for "确定".
bool AskWarningOkCancel(const QString &text);
// Warning box with the text as it is, "是" and "否"; true for "是".
bool AskWarningYesNo(const QString &text);
// Error box with the text as it is, "是" and "否"; true for "是".
bool AskErrorYesNo(const QString &text);
// Exactly n copies of ch; empty for n <= 0.
QString RepeatChar(QChar ch, int n);
