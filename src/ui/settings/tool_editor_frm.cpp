/*
 * Edits one tools-menu link. The constructor either loads the link by Id or fills in the defaults
 * of a new one, and KindClick then matches the boxes to the chosen kind. CanCloseOk validates
 * through LinkProblems before writing. m_link changes only after Insert or Update returns, so
 * Link() gives what was written.
 */
#include "tool_editor_frm.h"

#include "ui_tool_editor_frm.h"

#include "support/action.h"
#include "support/interaction.h"

TToolEditorFrm::TToolEditorFrm(int id, QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TToolEditorFrm>())
{
    SetupUi(*ui);
    connect(ui->rbWebLink1, &QRadioButton::clicked, this, [this] { RunAction([this] { KindClick(); }); });
    connect(ui->rbFileLink1, &QRadioButton::clicked, this, [this] { RunAction([this] { KindClick(); }); });
    connect(ui->btnBrowse1, &QPushButton::clicked, this,
            [this] { RunAction([this] { btnBrowse1Click(); }); });

    if (id == -1) {
        ui->edtAddress1->setText(TLink::DefaultAddress);
        ui->rbWebLink1->setChecked(true);
    } else {
        // a link deleted meanwhile keeps its Id: saving it then says that it is gone
        if (!m_link.Load(id))
            m_link.Id = id;
        ui->edtTitle1->setText(m_link.Title);
        ui->edtAddress1->setText(m_link.lpParameters);
        ui->edtFile1->setText(m_link.lpFile);
        ui->edtNote1->setText(m_link.Note);
        (m_link.IsWebLink() ? ui->rbWebLink1 : ui->rbFileLink1)->setChecked(true);
    }
    // This runs once after the fields are filled, so the enabled boxes and their colours match the
    // loaded kind; setChecked does not emit clicked.
    KindClick();
}

TToolEditorFrm::~TToolEditorFrm() = default;

TLinkKind TToolEditorFrm::Kind() const
{
    return ui->rbWebLink1->isChecked() ? TLinkKind::Web : TLinkKind::File;
}

void TToolEditorFrm::KindClick()
{
    const bool web = Kind() == TLinkKind::Web;
    auto colour = [this](QLineEdit *box, bool enabled) {
        box->setEnabled(enabled);
        QPalette boxPalette = box->palette();
        // The disabled box takes the dialog's button colour, while the enabled one is forced to
        // white.
        boxPalette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette().color(QPalette::Button));
        box->setPalette(boxPalette);
    };
    colour(ui->edtAddress1, web);
    colour(ui->edtFile1, !web);
    ui->btnBrowse1->setEnabled(!web);
    // Choosing web overwrites any typed file, so switching back to file starts from the web
    // program name.
    if (web)
        ui->edtFile1->setText(TLink::WebLinkFile);
}

void TToolEditorFrm::btnBrowse1Click()
{
    const QString file = Interaction().OpenFileName(QStringLiteral("打开"), ui->edtFile1->text(),
                                                    QStringLiteral("所有文件 (*)"));
    if (!file.isEmpty())
        ui->edtFile1->setText(file);
}

bool TToolEditorFrm::CanCloseOk()
{
    const QStringList problems =
        LinkProblems(ui->edtTitle1->text(), Kind(), ui->edtAddress1->text(), ui->edtFile1->text());
    if (!problems.isEmpty()) {
        ShowLinkProblems(problems);
        // Focus goes to the title when it is empty, and otherwise to the address or file box of
        // the current kind.
        if (ui->edtTitle1->text().isEmpty())
            ui->edtTitle1->setFocus();
        else
            (Kind() == TLinkKind::Web ? ui->edtAddress1 : ui->edtFile1)->setFocus();
        return false;
    }
    // The edits go to a copy, so m_link stays as loaded if the insert or update does not return.
    TLink link = m_link;
    link.Title = ui->edtTitle1->text();
    link.lpFile = ui->edtFile1->text();
    link.lpParameters = ui->edtAddress1->text();
    link.Note = ui->edtNote1->text();
    if (link.Id == -1)
        link.Insert();
    else
        link.Update();
    m_link = link;
    return true;
}
