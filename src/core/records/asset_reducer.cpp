/*
 * The reduction dialog's own logic: the OK check that lists the missing required values, and the
 * undo and print buttons, which run handlers set by the caller.
 */
#include "asset_reducer.h"

#include "support/messages.h"

QString ReduceProblems(const TReduceData &data)
{
    const QString required = QStringLiteral("必需填写");
    QString list;
    const std::pair<const QString &, QString> entries[] = {
        {data.ReduceWay, QStringLiteral("减少方式")},
        {data.ReduceHandman, QStringLiteral("经手人")},
        {data.ReduceSanctionman, QStringLiteral("批准人")},
    };
    for (const auto &[value, label] : entries) {
        // Each empty value adds one line of its label plus "必需填写"; a missing way and approver give
        // two lines, in the order of entries.
        if (value.isEmpty())
            list = QStringLiteral("%1\r\n%2%3").arg(list, label, required);
    }
    if (list.isEmpty())
        return {};
    return QStringLiteral("下列项目填写不正确:\t\t\r\n%1\r\n\r\n请补充完整.").arg(list);
}

TAssetReducer::~TAssetReducer() = default;

bool TAssetReducer::UndoClick()
{
    // Without an undo handler the button returns false at once and asks nothing.
    if (!m_cancelClick)
        return false;
    if (!ConfirmAction(QStringLiteral("撤消减少")))
        return false;
    m_cancelClick();
    return true;
}

void TAssetReducer::PrintClick()
{
    if (m_printClick)
        m_printClick();
}
