/*
 * The template chooser dialog wires the form's buttons and its double click to TReportList's
 * commands and to a preview on the bound runner, each wrapped in RunAction. The group is set
 * through SetGroupId, which loads the list, and the runner through SetReper. Every command reaches
 * the runner through Rep, which throws while none is set. On its first showing the dialog places
 * itself near the pointer using ReporterFormPosition.
 */
#include "reporter_frm.h"
#include "ui_reporter_frm.h"

#include "report_list.h"
#include "reports/rep.h"
#include "support/action.h"
#include "support/errors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QPoint ReporterFormPosition(const QPoint &pointer, const QSize &form, const QRect &screen)
{
    // The work is done in screen-relative coordinates, so the clamps below compare against 0 and
    // the screen's size; the result is shifted back at the end.
    const QPoint at = pointer - screen.topLeft();
    int left;
    int top;
    if (at.y() + form.height() > screen.height() || at.x() + form.width() > screen.width()) {
        left = (screen.width() - form.width()) / 2;
        top = (screen.height() - form.height()) / 2;
    } else {
        top = at.y() - form.height() / 4;
        left = at.x() - form.width() / 2;
    }
    // A negative offset lands 10 pixels in from the edge rather than on it.
    if (top < 0)
        top = 10;
    if (left < 0)
        left = 10;
    // Example: on a 1920x1080 screen with a 400x300 form and the pointer at (1800, 500), 1800+400
    // passes 1920, so the form is centred at (760, 390).
    if (top > screen.height() - form.height())
        top = screen.height() - form.height();
    if (left > screen.width() - form.width())
        left = screen.width() - form.width();
    return screen.topLeft() + QPoint(left, top);
}

TReporterFrm::TReporterFrm(QWidget *parent)
    : TaFrm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TReporterFrm>())
{
    SetupUi(*ui);
    setModal(true);
    m_list = std::make_unique<TReportList>(ui->ListBox1, true);
    // The second print button of the form is never shown and does nothing.
    ui->btnPrint1->hide();
    connect(ui->btnPreview1, &QPushButton::clicked, this, [this] { RunAction([this] { PreviewClick(); }); });
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { RunAction([this] { PreviewClick(); }); });
    connect(ui->tbtnNew1, &QToolButton::clicked, this,
            [this] { RunAction([this] { m_list->NewClick(Rep()); }); });
    connect(ui->tbtnDelete1, &QToolButton::clicked, this,
            [this] { RunAction([this] { m_list->DeleteClick(Rep()); }); });
    connect(ui->tbtnRename1, &QToolButton::clicked, this,
            [this] { RunAction([this] { m_list->RenameClick(Rep()); }); });
    connect(ui->tbtnDesign1, &QToolButton::clicked, this,
            [this] { RunAction([this] { m_list->DesignClick(Rep()); }); });
}

TReporterFrm::~TReporterFrm() = default;

int TReporterFrm::GroupId() const
{
    return m_list->GroupId();
}

void TReporterFrm::SetGroupId(int groupId)
{
    m_list->Load(groupId);
}

void TReporterFrm::SetCanDesign(bool canDesign)
{
    for (QWidget *button : {ui->tbtnNew1, ui->tbtnDelete1, ui->tbtnRename1, ui->tbtnDesign1})
        button->setEnabled(canDesign);
}

TRep &TReporterFrm::Rep() const
{
    if (!m_reper)
        throw Exception(QStringLiteral("没有设置报表对象."));
    return *m_reper;
}

void TReporterFrm::PreviewClick()
{
    if (!m_list->CheckSelected())
        return;
    Rep().Preview(m_list->SelectedId());
    // The chooser closes as accepted once a preview has run; with no selection it stays open.
    accept();
}

void TReporterFrm::showEvent(QShowEvent *event)
{
    // Only the first showing places the form, so a later show keeps its current position.
    if (!m_placed) {
        m_placed = true;
        const QPoint pointer = QCursor::pos();
        QScreen *screen = QGuiApplication::screenAt(pointer);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            move(ReporterFormPosition(pointer, frameGeometry().size(), screen->geometry()));
    }
    TaFrm::showEvent(event);
}
