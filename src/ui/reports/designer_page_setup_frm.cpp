/*
 * Edits a TPageSetup in a dialog, where the combo box index maps to the Papers array. SetPage
 * fills the controls, Page reads them back, and PaperChanged keeps the size boxes in step with the
 * chosen paper.
 */
#include "designer_page_setup_frm.h"

#include "ui_designer_page_setup_frm.h"

namespace {

// The papers in the order of the box.
const TPaperSize Papers[] = {TPaperSize::A4, TPaperSize::A3,     TPaperSize::A5,
                             TPaperSize::B5, TPaperSize::Letter, TPaperSize::Custom};

} // namespace

// Showing a default TPageSetup at once means the controls hold a valid page even if SetPage is
// never called.
TDesignerPageSetupFrm::TDesignerPageSetupFrm(QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TDesignerPageSetupFrm>())
{
    SetupUi(*ui);
    connect(ui->cbbPaper1, &QComboBox::currentIndexChanged, this, [this] { PaperChanged(); });
    SetPage(TPageSetup());
}

TDesignerPageSetupFrm::~TDesignerPageSetupFrm() = default;

void TDesignerPageSetupFrm::SetPage(const TPageSetup &page)
{
    // While filling, PaperChanged returns at once, so the index change cannot write a named
    // paper's size over the values still to be set. The call after filling then sets which boxes
    // are enabled and, for a named paper, its size.
    m_filling = true;
    const auto *paper = std::find(std::begin(Papers), std::end(Papers), page.Paper);
    // A paper missing from Papers makes find return the end, index 6; 6 % 6 gives 0, so it shows
    // as A4.
    ui->cbbPaper1->setCurrentIndex(int(paper - std::begin(Papers)) % int(std::size(Papers)));
    ui->spnPaperWidth1->setValue(page.Size.width());
    ui->spnPaperHeight1->setValue(page.Size.height());
    ui->rbPortrait1->setChecked(!page.Landscape);
    ui->rbLandscape1->setChecked(page.Landscape);
    ui->spnMarginLeft1->setValue(page.Margins.left());
    ui->spnMarginTop1->setValue(page.Margins.top());
    ui->spnMarginRight1->setValue(page.Margins.right());
    ui->spnMarginBottom1->setValue(page.Margins.bottom());
    m_filling = false;
    PaperChanged();
}

TPageSetup TDesignerPageSetupFrm::Page() const
{
    TPageSetup page;
    // An empty box reports index -1, which the clamp turns into A4.
    page.Paper = Papers[std::clamp(ui->cbbPaper1->currentIndex(), 0, int(std::size(Papers)) - 1)];
    page.Size = QSizeF(ui->spnPaperWidth1->value(), ui->spnPaperHeight1->value());
    page.Landscape = ui->rbLandscape1->isChecked();
    page.Margins = QMarginsF(ui->spnMarginLeft1->value(), ui->spnMarginTop1->value(),
                             ui->spnMarginRight1->value(), ui->spnMarginBottom1->value());
    return page;
}

void TDesignerPageSetupFrm::PaperChanged()
{
    if (m_filling)
        return;
    const TPaperSize paper = Page().Paper;
    const bool custom = paper == TPaperSize::Custom;
    ui->spnPaperWidth1->setEnabled(custom);
    ui->spnPaperHeight1->setEnabled(custom);
    if (!custom) {
        const QSizeF size = TPageSetup::PaperMillimetres(paper);
        ui->spnPaperWidth1->setValue(size.width());
        ui->spnPaperHeight1->setValue(size.height());
    }
}
