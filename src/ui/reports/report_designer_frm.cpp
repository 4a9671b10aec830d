/*
 * The report template designer. It embeds a QMainWindow as a plain child widget that holds a
 * scrolling canvas, menus, toolbars and two docks. All of these share one set of actions made in
 * BuildActions. Edits go through a TDesignerDocument made from the runner's template. The
 * document's Changed signal re-enables actions and retitles the window, and its undo stack's clean
 * state drives the modified mark. Opening, saving and preview go through the TRep passed in.
 * Closing passes through CanClose, which offers to save a modified template.
 */
#include "report_designer_frm.h"

#include "designer_canvas.h"
#include "designer_data_tree.h"
#include "designer_page_setup_frm.h"
#include "designer_property_panel.h"
#include "reports/designer_document.h"
#include "reports/rep.h"
#include "support/action.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// The clipboard format of copied objects (template XML).
const QString ObjectsMime = QStringLiteral("application/x-lanshi-report-objects");

// This order is the order of the band entries in the menu and on the band toolbar.
const TBandType BandTypes[] = {TBandType::ReportTitle, TBandType::PageHeader,    TBandType::ColumnHeader,
                               TBandType::MasterData,  TBandType::DetailData,    TBandType::GroupHeader,
                               TBandType::GroupFooter, TBandType::ReportSummary, TBandType::PageFooter};

// The toolbox's pictures, drawn rather than shipped.
QIcon ToolIcon(TDesignerTool tool)
{
    // The 24×24 canvas starts transparent, so only the strokes drawn below show.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x2c, 0x3e, 0x50);
    p.setPen(QPen(ink, 1.6));
    switch (tool) {
    case TDesignerTool::Pointer: {
        // The seven points trace a mouse arrow with its tip at (7,3), filled white inside the ink
        // outline.
        const QPointF arrow[] = {{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16.5, 20}, {13.5, 14}, {19, 14}};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow, 7);
        break;
    }
    case TDesignerTool::Text: {
        QFont font = QApplication::font();
        font.setPixelSize(17);
        font.setBold(true);
        p.setFont(font);
        p.drawRect(QRectF(2.5, 2.5, 19, 19));
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case TDesignerTool::Line:
        p.setPen(QPen(ink, 2.2));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case TDesignerTool::Rect:
        p.setPen(QPen(ink, 2));
        p.drawRect(QRectF(4, 6, 16, 12));
        break;
    case TDesignerTool::Picture: {
        p.drawRect(QRectF(3, 5, 18, 14));
        const QPointF hills[] = {{4, 18}, {10, 10}, {14, 15}, {16, 13}, {20, 18}};
        p.setBrush(QColor(0x6f, 0x93, 0xb8));
        p.setPen(Qt::NoPen);
        p.drawPolygon(hills, 5);
        p.setBrush(QColor(0xe8, 0xb9, 0x4a));
        p.drawEllipse(QPointF(16.5, 9), 1.8, 1.8);
        break;
    }
    case TDesignerTool::Barcode: {
        // Even indexes are bars and odd ones are gaps, each followed by 0.2 of spacing. The five
        // bars run from x 3 to x 16.4.
        const double widths[] = {1.5, 0.8, 2.2, 0.8, 1.2, 2.2, 0.8, 1.5, 0.8, 1.8};
        double x = 3;
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 0)
                p.fillRect(QRectF(x, 4, widths[i], 16), ink);
            x += widths[i] + 0.2;
        }
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

// Modal: the designer lives on the stack and is gone when the dialog returns.
void RunReportDesigner(TRep &rep)
{
    TReportDesignerFrm frm(rep);
    Interaction().ExecDialog(&frm);
}

TReportDesignerFrm::TReportDesignerFrm(TRep &rep, QWidget *parent)
    : TaFrm(parent, Qt::Window), m_rep(rep), m_document(std::make_unique<TDesignerDocument>(rep.Template()))
{
    setObjectName(QStringLiteral("ReportDesignerFrm"));
    setWindowTitle(QStringLiteral("报表设计器[*]"));
    setSizeGripEnabled(true);
    // Falls back to 1280×860 when the window has no screen yet.
    const QSize screen = this->screen() ? this->screen()->availableSize() : QSize(1280, 860);
    // 95% of the available area, capped at 1280×880; e.g. a 1366×768 area gives min(1280, 1297) =
    // 1280 by min(880, 729) = 729.
    resize(std::min(1280, screen.width() * 95 / 100), std::min(880, screen.height() * 95 / 100));

    // Made with the Qt::Widget flag and parented the same way, so it sits inside the dialog's
    // layout instead of opening as its own top-level window.
    m_window = new QMainWindow(nullptr, Qt::Widget);
    m_window->setObjectName(QStringLiteral("mwDesigner1"));
    m_window->setParent(this, Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_window);

    // The canvas must exist before BuildActions, which adds the copy, paste and delete actions to
    // it and reads its snap state.
    m_canvas = new TDesignerCanvas(*m_document);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("scrPage1"));
    m_scroll->setWidget(m_canvas);
    // With a resizable widget, the canvas's own size hints decide when scroll bars appear.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_window->setCentralWidget(m_scroll);

    // This order matters. The menus and toolbars reuse the actions BuildActions made, and the
    // connect to m_panel below needs BuildDocks to have run.
    BuildActions();
    BuildMenus();
    BuildToolBars();
    BuildDocks();

    m_position = new QLabel;
    m_position->setObjectName(QStringLiteral("lblPosition1"));
    m_position->setMinimumWidth(180);
    m_window->statusBar()->addPermanentWidget(m_position);
    m_window->statusBar()->showMessage(
        QStringLiteral("从左侧把字段拖到栏上; 方向键按网格移动, Ctrl+方向键微调"));
    // The canvas reports the pointer in millimetres, shown to one decimal.
    connect(m_canvas, &TDesignerCanvas::PointerAt, this, [this](const QPointF &mm) {
        m_position->setText(
            QStringLiteral("X %1 mm   Y %2 mm").arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1));
    });
    // Looks up m_toolActions by the tool's numeric value, so the tools table in BuildActions must
    // list the tools in that order. A tool picked on the canvas thus also checks its button.
    connect(m_canvas, &TDesignerCanvas::ToolChanged, this,
            [this](TDesignerTool tool) { m_toolActions[int(tool)]->setChecked(true); });
    connect(m_canvas, &TDesignerCanvas::EditRequested, m_panel, &TDesignerPropertyPanel::EditText);
    connect(m_document.get(), &TDesignerDocument::Changed, this, &TReportDesignerFrm::UpdateActions);
    // The "[*]" in the title shows only while the undo stack is away from its clean point.
    connect(&m_document->UndoStack(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });
    // Sets the first enabled states and title before any Changed signal arrives.
    UpdateActions();
    m_canvas->setFocus();
}

TReportDesignerFrm::~TReportDesignerFrm() = default;

QAction *TReportDesignerFrm::MakeAction(const QString &objectName, const QString &text,
                                        const QKeySequence &shortcut)
{
    // Parented to the window, so the actions live as long as it does. An empty sequence leaves the
    // action with no shortcut.
    auto *action = new QAction(text, this);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void TReportDesignerFrm::BuildActions()
{
    QStyle *s = style();
    actOpen1 = MakeAction(QStringLiteral("actOpen1"), QStringLiteral("打开(&O)..."), QKeySequence::Open);
    actOpen1->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    actSave1 = MakeAction(QStringLiteral("actSave1"), QStringLiteral("保存(&S)"), QKeySequence::Save);
    actSave1->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    actSaveAs1 = MakeAction(QStringLiteral("actSaveAs1"), QStringLiteral("另存为(&A)..."));
    actPageSetup1 = MakeAction(QStringLiteral("actPageSetup1"), QStringLiteral("页面设置(&U)..."));
    actPageSetup1->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    actPreview1 =
        MakeAction(QStringLiteral("actPreview1"), QStringLiteral("预览(&V)"), QKeySequence(Qt::Key_F5));
    actPreview1->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    actClose1 = MakeAction(QStringLiteral("actClose1"), QStringLiteral("关闭(&C)"));
    actClose1->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    QUndoStack &undo = m_document->UndoStack();
    actUndo1 = MakeAction(QStringLiteral("actUndo1"), QStringLiteral("撤销(&U)"), QKeySequence::Undo);
    actUndo1->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    actRedo1 = MakeAction(QStringLiteral("actRedo1"), QStringLiteral("重做(&R)"));
    actRedo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    actRedo1->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    // The lambdas keep a reference to the document's undo stack, which lives as long as
    // m_document.
    connect(actUndo1, &QAction::triggered, this, [&undo] { RunAction([&] { undo.undo(); }); });
    connect(actRedo1, &QAction::triggered, this, [&undo] { RunAction([&] { undo.redo(); }); });
    // These signals only report changes, so the starting state is set by hand just below.
    connect(&undo, &QUndoStack::canUndoChanged, actUndo1, &QAction::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, actRedo1, &QAction::setEnabled);
    actUndo1->setEnabled(false);
    actRedo1->setEnabled(false);

    // Copy, paste and delete act on the page only: in a box of the panel the keys edit the text.
    actCopy1 = MakeAction(QStringLiteral("actCopy1"), QStringLiteral("复制(&C)"), QKeySequence::Copy);
    actPaste1 = MakeAction(QStringLiteral("actPaste1"), QStringLiteral("粘贴(&P)"), QKeySequence::Paste);
    actDelete1 = MakeAction(QStringLiteral("actDelete1"), QStringLiteral("删除(&D)"), QKeySequence::Delete);
    actDelete1->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    // With WidgetShortcut these keys fire only while the canvas has focus, which is why the
    // actions are also added to the canvas. The menu entries still trigger them from anywhere.
    for (QAction *action : {actCopy1, actPaste1, actDelete1}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        m_canvas->addAction(action);
    }
    connect(actCopy1, &QAction::triggered, this, [this] { RunAction([this] { CopyClick(); }); });
    connect(actPaste1, &QAction::triggered, this, [this] { RunAction([this] { PasteClick(); }); });
    connect(actDelete1, &QAction::triggered, this,
            [this] { RunAction([this] { m_document->DeleteSelection(); }); });

    for (TBandType type : BandTypes) {
        // Object names follow the band type's name, e.g. "actBand" + name + "1".
        QAction *action = MakeAction(QStringLiteral("actBand%1").arg(BandTypeName(type)) + QLatin1Char('1'),
                                     BandTypeCaption(type));
        connect(action, &QAction::triggered, this, [this, type] {
            RunAction([this, type] {
                const auto sources = m_rep.DataSources();
                QString dataSet;
                // Master data binds to the first data source. Detail binds to the second, or to
                // the first when there is only one. Every other band, or any band when there are
                // no sources, gets an empty data set name.
                if (type == TBandType::MasterData && !sources.isEmpty())
                    dataSet = sources.first().first;
                else if (type == TBandType::DetailData && !sources.isEmpty())
                    dataSet = sources.value(1, sources.first()).first;
                m_document->AddBand(type, dataSet);
            });
        });
        m_bandActions.append(action);
    }
    actDeleteBand1 = MakeAction(QStringLiteral("actDeleteBand1"), QStringLiteral("删除栏"));
    connect(actDeleteBand1, &QAction::triggered, this,
            [this] { RunAction([this] { m_document->DeleteBand(m_document->CurrentBand()); }); });

    actZoomIn1 = MakeAction(QStringLiteral("actZoomIn1"), QStringLiteral("放大"), QKeySequence::ZoomIn);
    actZoomOut1 = MakeAction(QStringLiteral("actZoomOut1"), QStringLiteral("缩小"), QKeySequence::ZoomOut);
    actSnap1 = MakeAction(QStringLiteral("actSnap1"), QStringLiteral("对齐网格"));
    actSnap1->setCheckable(true);
    // Starts from the canvas's own snap state rather than forcing one.
    actSnap1->setChecked(m_canvas->SnapOn());
    connect(actSnap1, &QAction::toggled, this, [this](bool on) { m_canvas->SetSnap(on); });

    connect(actOpen1, &QAction::triggered, this, [this] { RunAction([this] { OpenClick(); }); });
    connect(actSave1, &QAction::triggered, this, [this] { RunAction([this] { SaveClick(); }); });
    connect(actSaveAs1, &QAction::triggered, this, [this] { RunAction([this] { SaveAsClick(); }); });
    connect(actPageSetup1, &QAction::triggered, this, [this] { RunAction([this] { PageSetupClick(); }); });
    connect(actPreview1, &QAction::triggered, this, [this] { RunAction([this] { PreviewClick(); }); });
    // Close goes through reject, so the unsaved-changes question in CanClose still applies.
    connect(actClose1, &QAction::triggered, this, &TReportDesignerFrm::reject);

    const struct
    {
        TDesignerTool Tool;
        const char *Name;
        const char16_t *Text;
    } tools[] = {{TDesignerTool::Pointer, "actToolPointer1", u"选择"},
                 {TDesignerTool::Text, "actToolText1", u"文本"},
                 {TDesignerTool::Line, "actToolLine1", u"线条"},
                 {TDesignerTool::Rect, "actToolRect1", u"矩形"},
                 {TDesignerTool::Picture, "actToolPicture1", u"图片"},
                 {TDesignerTool::Barcode, "actToolBarcode1", u"条码"}};
    // A QActionGroup is exclusive by default, so checking one tool unchecks the others.
    auto *group = new QActionGroup(this);
    for (const auto &tool : tools) {
        QAction *action = MakeAction(QString::fromLatin1(tool.Name), QString::fromUtf16(tool.Text));
        action->setCheckable(true);
        action->setIcon(ToolIcon(tool.Tool));
        group->addAction(action);
        const TDesignerTool which = tool.Tool;
        // triggered, not toggled, so checks set from ToolChanged do not loop back into SetTool.
        // Focus returns to the canvas so its shortcuts work at once.
        connect(action, &QAction::triggered, this, [this, which] {
            m_canvas->SetTool(which);
            m_canvas->setFocus();
        });
        m_toolActions.append(action);
    }
    // Pointer is first in the table, so it starts checked.
    m_toolActions.first()->setChecked(true);
}

void TReportDesignerFrm::BuildMenus()
{
    // The menus reuse the same QAction objects as the toolbars, so enabled and checked states stay
    // in step everywhere.
    QMenuBar *bar = m_window->menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->addActions({actOpen1, actSave1, actSaveAs1});
    file->addSeparator();
    file->addActions({actPageSetup1, actPreview1});
    file->addSeparator();
    file->addAction(actClose1);
    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    edit->addActions({actUndo1, actRedo1});
    edit->addSeparator();
    edit->addActions({actCopy1, actPaste1, actDelete1});
    QMenu *bands = bar->addMenu(QStringLiteral("栏(&B)"));
    bands->addActions(m_bandActions);
    bands->addSeparator();
    bands->addAction(actDeleteBand1);
    QMenu *objects = bar->addMenu(QStringLiteral("对象(&J)"));
    objects->addActions(m_toolActions);
    QMenu *view = bar->addMenu(QStringLiteral("查看(&V)"));
    view->addActions({actZoomIn1, actZoomOut1});
    view->addSeparator();
    view->addAction(actSnap1);
}

void TReportDesignerFrm::BuildToolBars()
{
    QToolBar *main = m_window->addToolBar(QStringLiteral("标准"));
    main->setObjectName(QStringLiteral("tbrMain1"));
    main->setMovable(false);
    main->setIconSize(QSize(20, 20));
    main->addActions({actOpen1, actSave1});
    main->addSeparator();
    main->addActions({actPreview1, actPageSetup1});
    main->addSeparator();
    main->addActions({actUndo1, actRedo1, actDelete1});
    main->addSeparator();

    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("cbbZoom1"));
    // Entry 0 carries 0.0 to mean "fit the page width". The percentages carry their factors, e.g.
    // "125%" holds 1.25.
    m_zoom->addItem(QStringLiteral("页宽"), 0.0);
    for (int percent : {50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 3 is "100%": the page-width entry, then 50% and 75%.
    m_zoom->setCurrentIndex(3);
    m_zoom->setToolTip(QStringLiteral("缩放 (Ctrl+滚轮)"));
    main->addWidget(m_zoom);
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        const double zoom = m_zoom->itemData(index).toDouble();
        // A zero factor can only come from the page-width entry.
        if (zoom > 0)
            m_canvas->SetZoom(zoom);
        else
            FitWidth();
    });
    connect(actZoomIn1, &QAction::triggered, this, [this] {
        // ×1.25 and ×0.8 undo each other, so one zoom-in followed by one zoom-out returns to the
        // same step.
        m_canvas->SetZoom(m_canvas->Zoom() * 1.25);
        ShowZoom();
    });
    connect(actZoomOut1, &QAction::triggered, this, [this] {
        m_canvas->SetZoom(m_canvas->Zoom() * 0.8);
        ShowZoom();
    });

    main->addSeparator();
    main->addAction(actSnap1);
    m_gridStep = new QComboBox;
    m_gridStep->setObjectName(QStringLiteral("cbbGridStep1"));
    for (double step : {0.5, 1.0, 2.0, 5.0})
        m_gridStep->addItem(QStringLiteral("网格 %1 mm").arg(step), step);
    m_gridStep->setCurrentIndex(1);
    main->addWidget(m_gridStep);
    connect(m_gridStep, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_canvas->SetGridStep(m_gridStep->itemData(index).toDouble()); });

    QToolBar *bands = m_window->addToolBar(QStringLiteral("栏"));
    bands->setObjectName(QStringLiteral("tbrBands1"));
    bands->setMovable(false);
    // Band actions have no icons, so they show their captions.
    bands->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bands->addActions(m_bandActions);

    QToolBar *tools = new QToolBar(QStringLiteral("工具箱"));
    tools->setObjectName(QStringLiteral("tbrTools1"));
    tools->setMovable(false);
    tools->setIconSize(QSize(24, 24));
    tools->addActions(m_toolActions);
    m_window->addToolBar(Qt::LeftToolBarArea, tools);
}

void TReportDesignerFrm::BuildDocks()
{
    m_tree = new TDesignerDataTree;
    // The tree is filled from the runner's data, which is where fields are dragged from onto
    // bands.
    m_tree->Fill(m_rep);
    auto *data = new QDockWidget(QStringLiteral("数据"));
    data->setObjectName(QStringLiteral("dckData1"));
    // Only movable: these docks cannot be closed or floated.
    data->setFeatures(QDockWidget::DockWidgetMovable);
    data->setWidget(m_tree);
    m_window->addDockWidget(Qt::LeftDockWidgetArea, data);

    m_panel = new TDesignerPropertyPanel(*m_document);
    QStringList names;
    // The panel is offered the names of the runner's data sources, in the same order the band
    // actions use.
    for (const auto &source : m_rep.DataSources())
        names.append(source.first);
    m_panel->SetDataSetNames(names);
    auto *properties = new QDockWidget(QStringLiteral("属性"));
    properties->setObjectName(QStringLiteral("dckProperties1"));
    properties->setFeatures(QDockWidget::DockWidgetMovable);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(330);
    properties->setWidget(scroll);
    m_window->addDockWidget(Qt::RightDockWidgetArea, properties);
    // Starting widths: 200 px for the data tree and 340 for the properties.
    m_window->resizeDocks({data, properties}, {200, 340}, Qt::Horizontal);
}

void TReportDesignerFrm::UpdateActions()
{
    const bool selected = !m_document->Selection().isEmpty();
    actCopy1->setEnabled(selected);
    actDelete1->setEnabled(selected);
    // Band deletion needs a current band.
    actDeleteBand1->setEnabled(m_document->CurrentBand() >= 0);
    // Pasting needs at least one band in the template.
    actPaste1->setEnabled(!m_document->Template().Bands.isEmpty());
    const QString title = m_document->Template().Title;
    // E.g. the title "Sales" gives "报表设计器 - Sales[*]". An empty title leaves the bare name.
    setWindowTitle(QStringLiteral("报表设计器") +
                   (title.isEmpty() ? QString() : QStringLiteral(" - ") + title) + QStringLiteral("[*]"));
}

void TReportDesignerFrm::showEvent(QShowEvent *event)
{
    TaFrm::showEvent(event);
    // exchange hands back the old flag, so the fit below runs on the first show only.
    if (std::exchange(m_shown, true))
        return;
    // The page width in millimetres converted to pixels at 100%; e.g. 210 mm at 96 dpi is about
    // 793.7 px. With the 60 px desk, a viewport narrower than about 854 px gets fitted.
    const double pageAtFull = m_document->Template().Page.PageSize().width() * logicalDpiX() / 25.4;
    if (pageAtFull + 60 > m_scroll->viewport()->width())
        FitWidth();
}

void TReportDesignerFrm::FitWidth()
{
    const double pageMm = m_document->Template().Page.PageSize().width();
    const double available = m_scroll->viewport()->width() - 60; // the desk around the sheet
    // Zoom = room ÷ page pixels at 100%, never below 0.25; e.g. a 700 px viewport gives 640 ÷
    // 793.7 ≈ 0.81.
    m_canvas->SetZoom(std::max(0.25, available / (pageMm * logicalDpiX() / 25.4)));
    // Marks "页宽" as the current entry without the combo firing any signal.
    const QSignalBlocker blocker(m_zoom);
    m_zoom->setCurrentIndex(0);
}

void TReportDesignerFrm::ShowZoom()
{
    const QSignalBlocker blocker(m_zoom);
    // findData compares the stored doubles, so the combo moves only when the zoom is exactly a
    // listed factor. For example, 1.0 × 1.25 selects "125%", while 1.5625 leaves the old entry
    // shown.
    const int index = m_zoom->findData(m_canvas->Zoom());
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    // Shown for three seconds, rounded to whole percent.
    m_window->statusBar()->showMessage(QStringLiteral("缩放 %1%").arg(qRound(m_canvas->Zoom() * 100)), 3000);
}

void TReportDesignerFrm::OpenClick()
{
    // The runner loads the file into its template; the designer takes it from there as one edit, so the
    // opening can be undone and counts as unsaved.
    const TReportTemplate before = m_rep.Template();
    bool opened = false;
    try {
        // The runner writes straight into its own template, so a throw restores the copy before
        // passing the error on.
        opened = m_rep.OpenTemplateFile();
    } catch (...) {
        m_rep.Template() = before;
        throw;
    }
    if (!opened)
        return;
    const TReportTemplate loaded = m_rep.Template();
    // The runner gets its old template back, and the loaded one enters the document through
    // ReplaceTemplate.
    m_rep.Template() = before;
    m_document->ReplaceTemplate(loaded);
}

void TReportDesignerFrm::SaveClick()
{
    m_rep.SaveTemplate(false);
    // Reached only if SaveTemplate returns, so a failed save leaves the template marked modified.
    m_document->MarkSaved();
}

void TReportDesignerFrm::SaveAsClick()
{
    // Only a file is written: the template row still lacks the edits.
    m_rep.SaveTemplate(true);
}

void TReportDesignerFrm::PageSetupClick()
{
    TDesignerPageSetupFrm dialog(this);
    dialog.SetPage(m_document->Template().Page);
    // The page is changed only when the dialog is accepted; cancelling leaves the template as it
    // was.
    if (Interaction().ExecDialog(&dialog) == QDialog::Accepted)
        m_document->SetPage(dialog.Page());
}

void TReportDesignerFrm::PreviewClick()
{
    // Without report windows, the runner only prepares the report and nothing is shown.
    if (TReportWindows *windows = ReportWindows())
        windows->ShowPreview(m_rep);
    else
        m_rep.Prepare();
}

void TReportDesignerFrm::CopyClick()
{
    const QByteArray bytes = m_document->CopySelection();
    // Nothing selected means nothing copied, and the clipboard keeps its old contents.
    if (bytes.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setData(ObjectsMime, bytes);
    // The clipboard takes ownership of the mime object.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TReportDesignerFrm::PasteClick()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // Clipboards without the designer's object format are ignored.
    if (!mime || !mime->hasFormat(ObjectsMime))
        return;
    const double step = m_canvas->GridStep();
    // Pasted objects are offset two grid steps right and down, e.g. 2 mm each way on a 1 mm grid,
    // so they do not sit exactly on the originals.
    m_document->Paste(mime->data(ObjectsMime), -1, QPointF(2 * step, 2 * step));
}

bool TReportDesignerFrm::CanClose()
{
    // An unmodified template closes without a question.
    if (!m_document->IsModified())
        return true;
    TMessageRequest question;
    question.Kind = TMsgKind::Question;
    question.Caption = ConfirmCaption;
    question.Text = QStringLiteral("报表模板已修改, 是否保存?");
    question.Buttons = int(TMsgButton::Yes) | int(TMsgButton::No) | int(TMsgButton::Cancel);
    question.DefaultButton = TMsgButton::Yes;
    switch (Interaction().MessageBox(question)) {
    case TMsgButton::Yes:
        // Closes only when RunAction reports true for the save.
        return RunAction([this] { SaveClick(); });
    case TMsgButton::No:
        return true;
    // Cancel, or any other answer, keeps the designer open.
    default:
        return false;
    }
}

void TReportDesignerFrm::reject()
{
    // Every reject, the Close action included, must pass CanClose before the dialog closes.
    if (CanClose())
        TaFrm::reject();
}
