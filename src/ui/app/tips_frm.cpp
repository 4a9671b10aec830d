/*
 * Shows one tip at a time, drawn from a list by a replaceable picker that is random by default.
 * Each click on the check box saves the daily-tip setting at once, and both buttons draw a new
 * tip. TRovoTipsFrm loads the program's tips and shows one on opening.
 */
#include "tips_frm.h"
#include "ui_tips_frm.h"

#include "settings/key_value.h"
#include "support/action.h"
#include "support/help_request.h"

#include <QRandomGenerator>

TTipsFrm::TTipsFrm(QWidget *parent)
    : TAInfoDlgFrm(parent), ui(std::make_unique<Ui::TTipsFrm>()),
      m_picker([](int count) { return int(QRandomGenerator::global()->bounded(count)); })
{
    SetupUi(*ui);
    ui->chkShowTips1->setChecked(GlobalKeyValue().GetBool(SettingKey::DailyTipPrompt));
    connect(ui->chkShowTips1, &QCheckBox::clicked, this, [](bool checked) {
        RunAction([checked] { GlobalKeyValue().SetValue(SettingKey::DailyTipPrompt, checked); });
    });
    for (QPushButton *button : {ui->btnPrevTip1, ui->btnNextTip1})
        connect(button, &QPushButton::clicked, this, [this] { RunAction([this] { ShowRandomTip(); }); });
}

TTipsFrm::~TTipsFrm() = default;

void TTipsFrm::AddTip(const QString &tip)
{
    m_tips.append(tip);
}

void TTipsFrm::ShowRandomTip()
{
    if (m_tips.isEmpty())
        return;
    // qBound keeps a replaced picker's answer inside the list: with three tips, 5 gives 2 and -1
    // gives 0.
    const int index = qBound(0, m_picker(int(m_tips.size())), int(m_tips.size()) - 1);
    // Two blank lines come before the tip, and TipText returns them as well.
    ui->memTip1->setPlainText(QStringLiteral("\r\n\r\n") + m_tips.at(index));
}

QString TTipsFrm::TipText() const
{
    return ui->memTip1->toPlainText();
}

void TTipsFrm::SetTipPicker(TTipPicker picker)
{
    m_picker = std::move(picker);
}

TRovoTipsFrm::TRovoTipsFrm(QWidget *parent) : TTipsFrm(parent)
{
    setObjectName(QStringLiteral("RovoTipsFrm"));
    for (const QString &tip : DailyTips())
        AddTip(tip);
    ShowRandomTip();
}
