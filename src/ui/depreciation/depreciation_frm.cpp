/*
 * Stacks a monthly and a yearly depreciation frame in ui->Frames and switches between them through
 * ComboBox1. The window starts on the monthly frame and opens maximized.
 */
#include "depreciation_frm.h"
#include "ui_depreciation_frm.h"

#include "depre_fra.h"
#include "support/action.h"

TDepreciationFrm::TDepreciationFrm(QWidget *parent)
    : TWinFrm(parent), ui(std::make_unique<Ui::DepreciationFrm>())
{
    SetupUi(*ui);
    setWindowTitle(QString()); // the title band names the window
    StyleTitleBand(ui->topPanel1, ui->LblTitle1);
    m_month = new TDepreMonthFra(ui->Frames);
    m_year = new TDepreYearFra(ui->Frames);
    ui->Frames->addWidget(m_month);
    ui->Frames->addWidget(m_year);
    ui->ComboBox1->setCurrentIndex(0);
    // activated fires only on a user's choice, so the frame for the preset index is brought up by
    // this explicit call.
    ComboBox1Select();
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { RunAction([this] { ComboBox1Select(); }); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

TDepreciationFrm::~TDepreciationFrm() = default;

void TDepreciationFrm::ComboBox1Select()
{
    // Entry 1 shows the yearly frame; any other index, including -1, shows the monthly one.
    ui->Frames->setCurrentIndex(ui->ComboBox1->currentIndex() == 1 ? 1 : 0);
}
