#pragma once
// The daily tip: one tip at a time, drawn at random; whether the window opens after login is kept at once.

#include "forms/a_info_dlg_frm.h"

#include <functional>
#include <memory>
#include <QStringList>

namespace Ui {
class TTipsFrm;
}

class TTipsFrm : public TAInfoDlgFrm
{
    Q_OBJECT

public:
    // Draws an index from 0 to count - 1.
    using TTipPicker = std::function<int(int count)>;

    explicit TTipsFrm(QWidget *parent = nullptr);
    ~TTipsFrm() override;

    void AddTip(const QString &tip);
    // Shows a tip drawn at random; both buttons do this, so neither steps through the list.
    void ShowRandomTip();
    QString TipText() const;
    const QStringList &Tips() const { return m_tips; }
    // Replaces the random draw (tests choose the tip).
    void SetTipPicker(TTipPicker picker);

private:
    std::unique_ptr<Ui::TTipsFrm> ui;
    QStringList m_tips;
    TTipPicker m_picker;
};

// The program's tip window: the tips of the program, one already shown.
class TRovoTipsFrm : public TTipsFrm
{
    Q_OBJECT

public:
    explicit TRovoTipsFrm(QWidget *parent = nullptr);
};
