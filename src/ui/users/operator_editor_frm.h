#pragma once
// The dialog "操作员属性": an operator's login id, name, contact, remark, password (typed twice) and the
// rights granted, as a check list whose items carry their right numbers. OK refuses an empty login id and
// two passwords that differ.

#include "forms/a_dlg_frm.h"

#include <memory>

namespace Ui {
class TOperatorEditorFrm;
}

class TOperatorEditorFrm : public TADlgFrm
{
    Q_OBJECT
    Q_PROPERTY(QString UserId READ UserId WRITE SetUserId)
    Q_PROPERTY(QString EmpName READ EmpName WRITE SetEmpName)
    Q_PROPERTY(QString EmpTel READ EmpTel WRITE SetEmpTel)
    Q_PROPERTY(QString EmpNote READ EmpNote WRITE SetEmpNote)
    Q_PROPERTY(QString Passwd READ Passwd WRITE SetPasswd)
    Q_PROPERTY(QString Rights READ Rights WRITE SetRights)

public:
    explicit TOperatorEditorFrm(QWidget *parent = nullptr);
    ~TOperatorEditorFrm() override;

    // Appends an unchecked right to the list.
    void AddRight(const QString &caption, int number);
    // Empty boxes, no right checked, the login id editable: the editor of a new operator.
    void ResetEditor();

    QString UserId() const;
    // A login id that is not empty cannot be changed: an existing operator keeps it.
    void SetUserId(const QString &value);
    QString EmpName() const;
    void SetEmpName(const QString &value);
    QString EmpTel() const;
    void SetEmpTel(const QString &value);
    QString EmpNote() const;
    void SetEmpNote(const QString &value);
    // The first password box; writing fills both.
    QString Passwd() const;
    void SetPasswd(const QString &value);
    // The checked rights as the rights text (",9,,12,"); writing checks the rights the text holds.
    QString Rights() const;
    void SetRights(const QString &value);

protected:
    bool CanCloseOk() override;

private:
    std::unique_ptr<Ui::TOperatorEditorFrm> ui;
};
