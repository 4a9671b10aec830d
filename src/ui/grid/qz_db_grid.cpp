/*
 * Shows a data set through a TDataSetModel and keeps a list of grid columns (field, caption,
 * width, visibility, title button) as the source of truth. ApplyColumnsToView pushes that list
 * into the title row, and ReadOrderFromView and OnSectionResized copy the user's drags and resizes
 * back into it. The m_applying flag keeps those two from reacting while the grid moves sections
 * itself. The data set's current row and the view's current cell follow each other through
 * FollowCurrentRow and currentChanged, with m_following stopping them from echoing back. Sort
 * markers, footer sums and saved layouts are all rebuilt from the column list.
 */
#include "qz_db_grid.h"

#include "data/dataset_model.h"
#include "eh_visible_frm.h"
#include "exchange/export_table.h"
#include "exchange/grid_footer.h"
#include "exchange/grid_layout.h"
#include "exchange/grid_layout_store.h"
#include "exchange/html_export.h"
#include "exchange/xlsx_export.h"
#include "forms/popup_menu.h"
#include "grid_footer_bar.h"
#include "grid_header.h"
#include "sort_frm.h"
#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

#include <QDir>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryFile>

// The own data source is a Qt child of the grid, so the grid owns it; a data source attached later
// is only watched through a guarded pointer.
TqzDBGrid::TqzDBGrid(QWidget *parent)
    : QTableView(parent), m_ownDataSource(new TDataSetModel(this)), m_header(new TqzGridHeader(this)),
      m_popupMenu(new TqzPopupMenu(this))
{
    setHorizontalHeader(m_header);
    // A title click sorts; it does not select the column.
    disconnect(m_header, &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
    // Also drops the column selection made by dragging across titles, so only clicks reach
    // OnSectionClicked.
    disconnect(m_header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels; at a 14-pixel font each row is 20 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_footer = new TqzGridFooter(m_header, this);
    m_footer->hide();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    connect(m_header, &QHeaderView::sectionResized, this, &TqzDBGrid::OnSectionResized);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { ReadOrderFromView(); });
    connect(m_header, &QHeaderView::sectionClicked, this, &TqzDBGrid::OnSectionClicked);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu->popup(viewport()->mapToGlobal(pos)); });
    BuildPopupMenu();
    // Runs last, after the header, footer and menu exist, because attaching builds the default
    // columns and refreshes markers and the footer.
    SetDataSource(m_ownDataSource);
}

TqzDBGrid::~TqzDBGrid()
{
    // The own data source dies with the grid's children, after this destructor: it must not call back.
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
}

void TqzDBGrid::BuildPopupMenu()
{
    // An item captioned "-" is used as a separator between the groups of commands.
    AddMenuItem(m_popupMenu, QStringLiteral("排序"), false, [this](const QVariant &) { SortClick(); });
    AddMenuItem(m_popupMenu, QStringLiteral("-"), false);
    AddMenuItem(m_popupMenu, QStringLiteral("列选择"), false,
                [this](const QVariant &) { PickColumnsClick(); });
    AddMenuItem(m_popupMenu, QStringLiteral("保存表格样式"), false,
                [this](const QVariant &) { SaveLayoutClick(); });
    AddMenuItem(m_popupMenu, QStringLiteral("-"), false);
    AddMenuItem(m_popupMenu, QStringLiteral("导出到Excel文档"), false,
                [this](const QVariant &) { SaveToExcelClick(); });
    AddMenuItem(m_popupMenu, QStringLiteral("导出到Html网页文件"), false,
                [this](const QVariant &) { SaveToHtmlClick(); });
}

// ---- data source ----

void TqzDBGrid::SetDataSource(TDataSetModel *dataSource)
{
    // Drops every connection to the previous source first, so a source that is no longer shown
    // cannot rebuild these columns or move the cursor.
    for (const QMetaObject::Connection &connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    m_dataSource = dataSource;
    setModel(dataSource);
    AttachModel();
    // Columns belong to one data set, so they are cleared and rebuilt from the new source's
    // fields; with a null source the list ends up built from a null data set.
    m_columns.clear();
    BuildDefaultColumns();
}

void TqzDBGrid::AttachModel()
{
    TDataSetModel *source = m_dataSource;
    if (!source)
        return;
    // The connections are stored so SetDataSource and the destructor can cut exactly these without
    // touching other links to the source.
    m_sourceConnections << connect(source, &QAbstractItemModel::modelReset, this,
                                   [this] {
                                       // The title row forgets its sections on a reset; lists opened after
                                       // the grid was made get their default columns now.
                                       if (m_columns.isEmpty())
                                           BuildDefaultColumns();
                                       else
                                           ApplyColumnsToView();
                                       // After a reset the view has lost its current cell; it is
                                       // put back on the data set's row.
                                       FollowCurrentRow(m_dataSource ? m_dataSource->CurrentRow() : -1);
                                   })
                        << connect(source, &QAbstractItemModel::rowsInserted, this, &TqzDBGrid::RefreshFooter)
                        << connect(source, &QAbstractItemModel::rowsRemoved, this, &TqzDBGrid::RefreshFooter)
                        << connect(source, &QAbstractItemModel::dataChanged, this, &TqzDBGrid::RefreshFooter)
                        << connect(source, &TDataSetModel::LoadFinished, this, &TqzDBGrid::RefreshFooter)
                        << connect(source, &TDataSetModel::CurrentRowChanged, this,
                                   &TqzDBGrid::FollowCurrentRow)
                        << connect(source, &TDataSetModel::DataSetChanged, this,
                                   [this] {
                                       // another list: its own default columns
                                       m_columns.clear();
                                       // A changed data set throws away any hand-set or loaded
                                       // layout in favour of the new set's defaults.
                                       BuildDefaultColumns();
                                   })
                        << connect(source, &QObject::destroyed, this, [this] {
                               // Detaches only when the guarded pointer already reads null, which
                               // also cuts the remaining connections to the dying source.
                               if (m_dataSource == nullptr)
                                   SetDataSource(nullptr);
                           });
}

TDataSet *TqzDBGrid::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void TqzDBGrid::SetDataSet(TDataSet *dataSet)
{
    // A detached grid falls back to its own data source before taking a data set.
    if (!m_dataSource)
        SetDataSource(m_ownDataSource);
    m_dataSource->SetDataSet(dataSet); // the data source's change builds the default columns
}

bool TqzDBGrid::CheckDataReady()
{
    // Checked in this order because each test needs the one before: the data set comes from the
    // source, and activity from the data set.
    if (!m_dataSource) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid指定DataSource对象,请与作者联系!"));
        return false;
    }
    if (!DataSet()) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"));
        return false;
    }
    if (!DataSet()->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

// ---- columns ----

int TqzDBGrid::CharWidth() const
{
    // The width of a '0' is the unit the default column widths are measured in.
    return fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

int TqzDBGrid::ModelColumn(const TGridColumn &column) const
{
    return m_dataSource ? m_dataSource->ColumnOf(column.FieldName) : -1;
}

int TqzDBGrid::GridColumnOfSection(int logical) const
{
    // Searches from the end, so when two grid columns show the same field the later one is
    // returned, matching FindColumn.
    for (qsizetype i = m_columns.size() - 1; i >= 0; --i) {
        if (ModelColumn(m_columns.at(i)) == logical)
            return int(i);
    }
    return -1;
}

void TqzDBGrid::BuildDefaultColumns()
{
    // Widths come out in pixels from the character unit, so default widths follow the grid's font.
    m_columns = DefaultGridColumns(DataSet(), CharWidth());
    SyncMarksWithSort();
    ApplyColumnsToView();
}

void TqzDBGrid::SetColumns(const TGridColumns &columns)
{
    m_columns = columns;
    ApplyColumnsToView();
}

void TqzDBGrid::SetColumnCaption(int index, const QString &caption)
{
    if (index < 0 || index >= ColumnCount())
        return;
    m_columns[index].Caption = caption;
    ApplyColumnsToView();
}

void TqzDBGrid::SetColumnVisible(int index, bool visible)
{
    if (index < 0 || index >= ColumnCount())
        return;
    m_columns[index].Visible = visible;
    ApplyColumnsToView();
}

void TqzDBGrid::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= ColumnCount())
        return;
    // A negative width is stored as 0.
    m_columns[index].Width = std::max(width, 0);
    ApplyColumnsToView();
}

int TqzDBGrid::FindColumn(const QString &fieldName) const
{
    return FindGridColumn(m_columns, fieldName);
}

void TqzDBGrid::ApplyColumnsToView()
{
    // Set for the whole pass: moving and resizing sections fires sectionMoved and sectionResized,
    // and without the flag those handlers would reorder the list or overwrite widths mid-loop.
    m_applying = true;
    const int sections = m_dataSource ? m_dataSource->columnCount() : 0;
    QList<bool> used(sections, false);
    QHash<int, QString> captions;
    int visual = 0;
    for (const TGridColumn &column : std::as_const(m_columns)) {
        const int logical = ModelColumn(column);
        // Example: with grid columns [Name, Code, Name] over model columns Code=0 and Name=1, Name
        // is placed at visual 0, Code at 1, and the second Name is skipped.
        if (logical < 0 || logical >= sections || used.at(logical))
            continue; // a field the data set does not have, or a second column of one field
        used[logical] = true;
        // Sections are placed one by one in list order; each move shifts the others, so placing in
        // ascending visual order leaves the earlier ones where they were put.
        m_header->moveSection(m_header->visualIndex(logical), visual++);
        setColumnHidden(logical, !column.Visible);
        m_header->resizeSection(logical, column.Width);
        captions.insert(logical, column.Caption);
    }
    // Model columns no grid column shows stay in the model but are hidden, so they never appear as
    // unnamed columns.
    for (int logical = 0; logical < sections; ++logical) {
        if (!used.at(logical))
            setColumnHidden(logical, true);
    }
    m_applying = false;
    m_header->SetCaptions(captions);
    // Markers, footer and geometry are refreshed after the flag is cleared, because they look up
    // sections by the order just applied.
    RefreshMarkers();
    RefreshFooter();
    updateGeometries();
}

void TqzDBGrid::ReadOrderFromView()
{
    if (m_applying)
        return;
    // The user dragged a title: the columns take the order the title row shows.
    std::stable_sort(m_columns.begin(), m_columns.end(), [this](const TGridColumn &a, const TGridColumn &b) {
        const int la = ModelColumn(a);
        const int lb = ModelColumn(b);
        const int va = la < 0 ? INT_MAX : m_header->visualIndex(la);
        const int vb = lb < 0 ? INT_MAX : m_header->visualIndex(lb);
        return va < vb;
    });
    // Applying again hides duplicates and unmapped fields exactly as before, since the list order
    // changed but not its contents.
    ApplyColumnsToView();
}

void TqzDBGrid::OnSectionResized(int logical, int, int newSize)
{
    // A hidden section's size changes are ignored so the width kept for that column stays as it
    // was.
    if (m_applying || m_header->isSectionHidden(logical))
        return;
    const int column = GridColumnOfSection(logical);
    if (column >= 0)
        m_columns[column].Width = newSize;
}

// ---- footer ----

void TqzDBGrid::SetFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    RefreshFooter();
    updateGeometries();
}

void TqzDBGrid::SetSumFooter(const QString &fieldName)
{
    // Field names are compared without case, so adding "Amount" after "amount" changes nothing.
    if (!m_sumFields.contains(fieldName, Qt::CaseInsensitive))
        m_sumFields.append(fieldName);
    RefreshFooter();
}

void TqzDBGrid::RefreshFooter()
{
    // Nothing is computed while the footer is hidden; SetFooterVisible refreshes when it is shown.
    if (!m_footerVisible)
        return;
    QHash<int, QString> texts;
    QHash<int, Qt::Alignment> alignments;
    TDataSet *ds = DataSet();
    for (const QString &fieldName : std::as_const(m_sumFields)) {
        const int column = FindColumn(fieldName);
        if (column < 0)
            continue;
        // The sum goes under the section of the column FindColumn chose; a field without a model
        // column gets no cell.
        const int logical = ModelColumn(m_columns.at(column));
        if (logical < 0)
            continue;
        texts.insert(logical, FooterSumText(ds, fieldName));
        // Each sum cell is aligned like its field's values.
        alignments.insert(logical, m_dataSource->FieldAt(logical)->Alignment());
    }
    m_footer->SetTexts(texts, alignments);
}

void TqzDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_footer)
        return;
    // The footer takes a strip under the rows; the rows' area shrinks by it so scrolling still reaches the
    // last row. Changing the margin resizes the viewport, which comes back here once more.
    const int footerHeight = m_footerVisible ? m_footer->sizeHint().height() : 0;
    // Only changes the margin when it differs, so the second pass through here after the viewport
    // resize does no further resize.
    QMargins margins = viewportMargins();
    if (margins.bottom() != footerHeight) {
        margins.setBottom(footerHeight);
        setViewportMargins(margins);
    }
    if (m_footerVisible) {
        const QRect rows = viewport()->geometry();
        // The footer starts at the left margin's edge rather than the rows' edge and is that much
        // wider, so it also covers the strip beside the rows; SetLeadWidth tells it how wide that
        // strip is.
        m_footer->setGeometry(rows.left() - margins.left(), rows.bottom() + 1, rows.width() + margins.left(),
                              footerHeight);
        m_footer->SetLeadWidth(margins.left());
        m_footer->raise();
    }
}

// ---- layout ----

QString TqzDBGrid::GetLayoutText() const
{
    return ::GetLayoutText(m_columns);
}

void TqzDBGrid::ApplyLayoutText(const QString &text)
{
    // Starts from the default columns every time, so nothing from the layout shown before carries
    // into the result.
    m_columns = DefaultGridColumns(DataSet(), CharWidth());
    ::ApplyLayoutText(m_columns, text);
    // Markers are rebuilt from the data set's sort because the layout may have removed or added
    // the fields being sorted.
    SyncMarksWithSort();
    ApplyColumnsToView();
}

void TqzDBGrid::LoadLayout(int layoutId)
{
    ApplyLayoutText(LoadLayoutText(layoutId));
}

bool TqzDBGrid::SaveLayout(int layoutId)
{
    return SaveLayoutText(layoutId, GetLayoutText());
}

void TqzDBGrid::SetLayoutId(int layoutId)
{
    m_layoutId = layoutId;
    // Loading happens on assignment, so the data set should be in place before the key is set or
    // the layout is applied to empty defaults.
    LoadLayout(layoutId);
}

// ---- sorting ----

void TqzDBGrid::SyncMarksWithSort()
{
    TDataSet *ds = DataSet();
    // Only fields that have a grid column keep a mark; a sort on a field the grid does not show
    // leaves no marker.
    m_sortMarks = TGridSortMarks::FromSortText(ds ? ds->Sort() : QString(),
                                               [this](const QString &name) { return FindColumn(name) >= 0; });
    RefreshMarkers();
}

void TqzDBGrid::RefreshMarkers()
{
    QHash<int, QPair<TSortMarker, int>> markers;
    const QList<TGridSortMarks::TMark> &marks = m_sortMarks.Marks();
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const int column = FindColumn(marks.at(i).FieldName);
        if (column < 0)
            continue;
        const int logical = ModelColumn(m_columns.at(column));
        // The mark's position in the sort is passed along as its level: the first sorted field is
        // 0, the next 1.
        if (logical >= 0)
            markers.insert(logical, {marks.at(i).Marker, int(i)});
    }
    m_header->SetMarkers(markers);
}

void TqzDBGrid::OnSectionClicked(int logical)
{
    const int column = GridColumnOfSection(logical);
    // Clicks on sections that belong to no grid column are ignored.
    if (column >= 0)
        RunAction([this, column] { TitleClick(column); });
}

void TqzDBGrid::TitleClick(int column)
{
    TDataSet *ds = DataSet();
    // Columns with TitleButton off do not sort on click.
    if (!ds || !ds->Active() || column < 0 || column >= ColumnCount() || !m_columns.at(column).TitleButton)
        return;
    // The marks are copied so that a sort the data set rejects can be rolled back and the markers
    // keep showing the sort actually in force.
    const TGridSortMarks before = m_sortMarks;
    m_sortMarks.Cycle(m_columns.at(column).FieldName);
    try {
        ds->SetSort(m_sortMarks.SortText());
    } catch (...) {
        m_sortMarks = before;
        // The error is passed on after the rollback; the markers are not refreshed in that case.
        throw;
    }
    RefreshMarkers();
}

void TqzDBGrid::SortClick()
{
    if (!CheckDataReady())
        return;
    TDataSet *ds = DataSet();
    TSortFrm frm(window());
    frm.SetFields(ds, true);
    frm.SetSortString(ds->Sort());
    if (Interaction().ExecDialog(&frm) != QDialog::Accepted)
        return;
    ds->SetSort(frm.SortString());
    // The dialog may name any sort, so the marks are read back from the data set instead of being
    // stepped.
    SyncMarksWithSort();
}

// ---- commands ----

void TqzDBGrid::PickColumnsClick()
{
    // The rights check comes before the dialog; the true argument is passed the same way to each
    // command here.
    CurrentOperator().CheckRight(Right::ColumnChoice, true);
    TehVisibleFrm frm(this);
    if (Interaction().ExecDialog(&frm) == QDialog::Accepted)
        frm.ApplyToGrid();
}

void TqzDBGrid::SaveLayoutClick()
{
    CurrentOperator().CheckRight(Right::ColumnLayoutSave, true);
    // A set LayoutId wins; otherwise the window's Tag is the key, so with neither set the layout
    // is saved under 0.
    if (SaveLayout(m_layoutId > 0 ? m_layoutId : m_tag))
        ShowInfo(QStringLiteral("列样式保存成功."));
    else
        ShowInfo(QStringLiteral("列样式保存失败."));
}

void TqzDBGrid::SaveToExcelClick()
{
    CurrentOperator().CheckRight(Right::Export, true);
    ExportToExcel();
}

void TqzDBGrid::SaveToHtmlClick()
{
    CurrentOperator().CheckRight(Right::Export, true);
    ExportToHtml();
}

void TqzDBGrid::PopupButtonClick(QWidget *sender)
{
    if (sender)
        m_popupMenu->popup(sender->mapToGlobal(QPoint(0, sender->height())));
}

void TqzDBGrid::ExportToExcel()
{
    // The workbook goes to a file of its own that the spreadsheet program opens; it stays for the user.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("lanshi-XXXXXX.xlsx")));
    // The file must outlive the QTemporaryFile object because the spreadsheet program opens it
    // afterwards.
    file.setAutoRemove(false);
    if (!file.open())
        throw Exception(QStringLiteral("无法创建临时文件:\r\n%1").arg(file.errorString()));
    const QString path = file.fileName();
    // Closed before writing so the writer can open the path itself; only the unique name is needed
    // from the temporary file.
    file.close();
    WriteXlsxExport(path, ReadExportTable(DataSet(), m_columns));
    // A false result is reported as Excel not being installed; the file stays in the temporary
    // directory either way.
    if (!Interaction().OpenDocument(path))
        ShowMessage(TMsgKind::Error, ErrorCaption, QStringLiteral("Excel 没有正确安装!"));
}

void TqzDBGrid::ExportToHtml()
{
    const QString path = Interaction().SaveFileAs(
        QString(), QString(), QStringLiteral("网页文件(*.htm;*.html)|*.htm;*.html"), QStringLiteral("html"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    WriteHtmlExport(path, ReadExportTable(DataSet(), m_columns));
    if (AskQuestion(QStringLiteral("\r\n导出成功,是否现在就打开?    ")))
        Interaction().OpenDocument(path);
}

// ---- cursor and keys ----

void TqzDBGrid::FollowCurrentRow(int row)
{
    // The flag blocks re-entry and tells currentChanged that this move came from the data set, so
    // it does not push the row back.
    if (m_following || !m_dataSource)
        return;
    m_following = true;
    // A row outside the model (for example -1 when the data set has no current row) leaves the
    // view without a current cell.
    if (row < 0 || row >= m_dataSource->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else if (currentIndex().row() != row || !currentIndex().isValid()) {
        // The column is kept if possible: the current cell's column, then the selected grid
        // column, then the first visible column whose field is in the model.
        int logical = currentIndex().isValid() ? currentIndex().column() : -1;
        if (logical < 0 || isColumnHidden(logical)) {
            const int column = SelectedColumn();
            logical = column >= 0 && m_columns.at(column).Visible ? ModelColumn(m_columns.at(column)) : -1;
        }
        if (logical < 0 || isColumnHidden(logical)) {
            logical = -1;
            for (const TGridColumn &column : std::as_const(m_columns)) {
                if (column.Visible && ModelColumn(column) >= 0) {
                    logical = ModelColumn(column);
                    break;
                }
            }
        }
        if (logical >= 0) {
            const QModelIndex index = m_dataSource->index(row, logical);
            QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
            // In row selection the whole row is selected; otherwise only the one cell.
            if (selectionBehavior() == QAbstractItemView::SelectRows)
                command |= QItemSelectionModel::Rows;
            selectionModel()->setCurrentIndex(index, command);
            scrollTo(index);
        }
    }
    m_following = false;
}

void TqzDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The column is remembered so that a later move with no current cell can return to it.
    if (current.isValid())
        m_selectedLogical = current.column();
    // Returns when the view is following the data set or the data set is already on that row,
    // which keeps the two from echoing each other.
    if (m_following || !current.isValid() || !m_dataSource || current.row() == m_dataSource->CurrentRow())
        return;
    const int row = current.row();
    // A false result from RunAction means the data set stayed put.
    if (!RunAction([this, row] { m_dataSource->SetCurrentRow(row); })) {
        // The data set could not move (a pending edit failed): put the view back on its row.
        QMetaObject::invokeMethod(
            this, [this] { FollowCurrentRow(m_dataSource ? m_dataSource->CurrentRow() : -1); },
            Qt::QueuedConnection);
    }
}

void TqzDBGrid::SetEditable(bool editable)
{
    // The own data source gets the setting too, so it still holds after a window detaches and the
    // grid falls back to it.
    m_ownDataSource->SetEditable(editable);
    if (m_dataSource)
        m_dataSource->SetEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void TqzDBGrid::SetMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // The vertical header serves as the row indicators that multi-selection is made with.
    verticalHeader()->setVisible(multiSelect);
}

QList<int> TqzDBGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // Sorted and made unique since a selection of several cells in one row lists that row once per
    // cell: cells (3,1), (1,0), (3,2) give [1, 3].
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && m_dataSource && m_dataSource->CurrentRow() >= 0)
        rows.append(m_dataSource->CurrentRow());
    return rows;
}

int TqzDBGrid::SelectedColumn() const
{
    // Without a current cell the last remembered column is used, so arrow keys still know where
    // they were.
    const int logical = currentIndex().isValid() ? currentIndex().column() : m_selectedLogical;
    return logical < 0 ? -1 : GridColumnOfSection(logical);
}

void TqzDBGrid::SetSelectedColumn(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    const int logical = ModelColumn(m_columns.at(column));
    if (logical < 0)
        return;
    // Remembered even when there is no row yet, so the column is used once a row becomes current.
    m_selectedLogical = logical;
    const int row =
        currentIndex().isValid() ? currentIndex().row() : (m_dataSource ? m_dataSource->CurrentRow() : -1);
    if (row < 0)
        return;
    const QModelIndex index = m_dataSource->index(row, logical);
    // Set so that currentChanged only records the column and does not try to move the data set,
    // since the row stays the same.
    m_following = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_following = false;
    scrollTo(index);
}

void TqzDBGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The nearest shown column before or after the selected one; nothing at either end.
        const int selected = SelectedColumn();
        const int step = key == Qt::Key_Left ? -1 : 1;
        // With no selected column (-1) the loop does not run, so nothing moves; hidden columns and
        // columns without a model field are skipped.
        for (int column = selected + step; selected >= 0 && column >= 0 && column < ColumnCount();
             column += step) {
            if (m_columns.at(column).Visible && ModelColumn(m_columns.at(column)) >= 0) {
                SetSelectedColumn(column);
                break;
            }
        }
        event->accept();
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        TDataSet *ds = DataSet();
        if (ds && ds->Active())
            RunAction([ds, key] { key == Qt::Key_Up ? ds->Prior() : ds->Next(); });
        event->accept();
        break;
    }
    default:
        QTableView::keyPressEvent(event);
        break;
    }
    // Emitted for every key, including Left, Right, Up and Down which the grid handled itself.
    Q_EMIT KeyDown(key, modifiers);
}
