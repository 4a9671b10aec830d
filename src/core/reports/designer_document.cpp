/*
 * Keeps a report template in step with an undo stack. Every change goes through Edit, which runs
 * the caller's change on copies of the template and selection, then pushes a command holding the
 * before and after snapshots. QUndoStack::push calls redo at once, so Restore writes the after
 * state into the referenced template and emits Changed; undo writes the before state back the same
 * way. Commands with the same non-empty merge key fold into one entry. Some operations call
 * SelectBand after Edit, which sets the current band outside the undo history.
 */
#include "designer_document.h"

#include <QUndoCommand>

// An edit kept as the template before and after it: templates are small, and a snapshot can never undo
// into a state that did not exist.
class TTemplateEditCommand : public QUndoCommand
{
public:
    // The whole state a command puts back; Band is the current band, -1 for none.
    struct TState
    {
        TReportTemplate Report;
        QList<TObjectRef> Selection;
        int Band = -1;
    };

    // Only a pointer to the document is kept; the commands live in the document's own QUndoStack,
    // which owns and deletes them with it.
    TTemplateEditCommand(TDesignerDocument *document, const QString &text, TState before, TState after,
                         const QString &mergeKey)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(mergeKey)
    {
    }

    void undo() override { m_document->Restore(m_before.Report, m_before.Selection, m_before.Band); }
    void redo() override { m_document->Restore(m_after.Report, m_after.Selection, m_after.Band); }
    // Every keyed command reports the same id, so the stack offers any two keyed commands in a row
    // to mergeWith, which then compares the keys; -1 for an empty key means the stack never merges
    // it.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // The cast relies on id 1 coming only from this class.
        const auto *next = static_cast<const TTemplateEditCommand *>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        // The command keeps its own before, so one undo goes back past the whole run, e.g. height
        // drags 10, 12, 14, 16 under key "height:0@band0" undo straight to 10.
        m_after = next->m_after;
        return true;
    }

private:
    TDesignerDocument *m_document;
    TState m_before;
    TState m_after;
    QString m_mergeKey;
};

// report is held by reference; band 0 becomes current when there are bands.
TDesignerDocument::TDesignerDocument(TReportTemplate &report, QObject *parent)
    : QObject(parent), m_report(report)
{
    if (!m_report.Bands.isEmpty())
        m_band = 0;
}

void TDesignerDocument::Select(const QList<TObjectRef> &refs)
{
    m_selection = refs;
    // The current band follows the last ref, the same rule Edit applies.
    if (!refs.isEmpty())
        m_band = refs.last().Band;
    Q_EMIT Changed();
}

void TDesignerDocument::SelectBand(int band)
{
    m_selection.clear();
    // An out-of-range band becomes -1, so CurrentBand never points past the bands. No command is
    // pushed.
    m_band = band >= 0 && band < m_report.Bands.size() ? band : -1;
    Q_EMIT Changed();
}

void TDesignerDocument::Restore(const TReportTemplate &report, const QList<TObjectRef> &selection, int band)
{
    m_report = report;
    m_selection = selection;
    // Clamps the band when the restored template has fewer bands, e.g. band 3 with 2 bands gives
    // 1, and with none gives -1; -1 stays -1.
    m_band = band < m_report.Bands.size() ? band : int(m_report.Bands.size()) - 1;
    Q_EMIT Changed();
}

void TDesignerDocument::Edit(
    const QString &text,
    const std::function<void(TReportTemplate &report, QList<TObjectRef> &selection)> &change,
    const QString &mergeKey)
{
    // Both snapshots are full copies of the template and selection.
    TTemplateEditCommand::TState before{m_report, m_selection, m_band};
    TTemplateEditCommand::TState after = before;
    change(after.Report, after.Selection);
    if (!after.Selection.isEmpty())
        after.Band = after.Selection.last().Band;
    // A change that leaves the template equal pushes nothing, so its selection change is dropped
    // too; this relies on TReportTemplate's operator==.
    if (after.Report == before.Report)
        return; // nothing to undo
    // push runs redo, whose Restore is what writes after into m_report and emits Changed.
    m_undo.push(new TTemplateEditCommand(this, text, std::move(before), std::move(after), mergeKey));
}

void TDesignerDocument::ReplaceTemplate(const TReportTemplate &report)
{
    Edit(QStringLiteral("打开模板"), [&](TReportTemplate &current, QList<TObjectRef> &selection) {
        current = report;
        selection.clear();
    });
    // Runs after the edit, so it reads the new template's bands; the band choice is not part of
    // the undo step.
    SelectBand(m_report.Bands.isEmpty() ? -1 : 0);
}

void TDesignerDocument::SetPage(const TPageSetup &page)
{
    Edit(QStringLiteral("页面设置"),
         [&](TReportTemplate &report, QList<TObjectRef> &) { report.Page = page; });
}

int TDesignerDocument::AddBand(TBandType type, const QString &dataSet)
{
    // The index comes from the bands before the edit, which are the ones the lambda inserts into.
    const int index = BandInsertIndex(m_report.Bands, type);
    Edit(QStringLiteral("添加栏"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        TReportBand band = NewBand(report, type);
        if (type == TBandType::MasterData || type == TBandType::DetailData)
            band.DataSet = dataSet;
        report.Bands.insert(index, band);
        // The selected objects of later bands moved one band down.
        for (TObjectRef &ref : selection)
            if (ref.Band >= index)
                ++ref.Band;
    });
    // Inserting a band always alters the template, so the edit above is always pushed before this
    // selects it.
    SelectBand(index);
    return index;
}

void TDesignerDocument::DeleteBand(int band)
{
    if (band < 0 || band >= m_report.Bands.size())
        return;
    Edit(QStringLiteral("删除栏"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        report.Bands.removeAt(band);
        selection.clear();
    });
    // Selects the band now at the deleted position, or the new last one; e.g. deleting band 2 of 3
    // selects 1, deleting the only band selects -1.
    SelectBand(std::min(band, int(m_report.Bands.size()) - 1));
}

void TDesignerDocument::SetBandHeight(int band, double height)
{
    // Height is clamped at 0. The key carries the band, so drags on different bands stay separate
    // undo steps.
    ChangeBand(
        band, QStringLiteral("调整栏高"), [&](TReportBand &b) { b.Height = std::max(0.0, height); },
        QStringLiteral("height:%1").arg(band));
}

void TDesignerDocument::ChangeBand(int band, const QString &text,
                                   const std::function<void(TReportBand &)> &change, const QString &mergeKey)
{
    if (band < 0 || band >= m_report.Bands.size())
        return;
    Edit(
        text, [&](TReportTemplate &report, QList<TObjectRef> &) { change(report.Bands[band]); },
        mergeKey.isEmpty() ? QString() : mergeKey + QStringLiteral("@band%1").arg(band));
}

void TDesignerDocument::AddObject(int band, const TReportObject &object)
{
    if (band < 0 || band >= m_report.Bands.size())
        return;
    // The new object becomes the only selection, so Edit makes its band current.
    Edit(QStringLiteral("添加对象"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        report.Bands[band].Objects.append(object);
        selection = {{band, int(report.Bands[band].Objects.size()) - 1}};
    });
}

void TDesignerDocument::ChangeSelected(const QString &text,
                                       const std::function<void(TReportObject &)> &change,
                                       const QString &mergeKey)
{
    if (m_selection.isEmpty())
        return;
    QString key = mergeKey;
    if (!key.isEmpty())
        for (const TObjectRef &ref : m_selection)
            key += QStringLiteral("@%1.%2").arg(ref.Band).arg(ref.Object);
    Edit(
        text,
        [&](TReportTemplate &report, QList<TObjectRef> &selection) {
            // Refs no longer inside the template are skipped instead of indexed.
            for (const TObjectRef &ref : selection)
                if (ref.Band >= 0 && ref.Band < report.Bands.size() && ref.Object >= 0 &&
                    ref.Object < report.Bands[ref.Band].Objects.size())
                    change(report.Bands[ref.Band].Objects[ref.Object]);
        },
        key);
}

void TDesignerDocument::MoveSelection(const QPointF &delta)
{
    if (m_selection.isEmpty() || delta.isNull())
        return;
    Edit(QStringLiteral("移动对象"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        // The refs are replaced because objects that move to another band get new indexes.
        selection = MoveObjects(report, selection, delta);
    });
}

void TDesignerDocument::SetObjectRect(TObjectRef ref, const QRectF &rect)
{
    if (ref.Band < 0 || ref.Band >= m_report.Bands.size() || ref.Object < 0 ||
        ref.Object >= m_report.Bands[ref.Band].Objects.size())
        return;
    Edit(QStringLiteral("调整大小"), [&](TReportTemplate &report, QList<TObjectRef> &) {
        report.Bands[ref.Band].Objects[ref.Object].Rect = rect;
    });
}

void TDesignerDocument::DeleteSelection()
{
    if (m_selection.isEmpty())
        return;
    // Taken before the edit because the edit clears the selection.
    const int band = m_selection.last().Band;
    Edit(QStringLiteral("删除对象"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        DeleteObjects(report, selection);
        selection.clear();
    });
    SelectBand(band);
}

QByteArray TDesignerDocument::CopySelection() const
{
    // An empty selection gives empty bytes, which PasteObjects refuses.
    return m_selection.isEmpty() ? QByteArray() : CopyObjects(m_report, m_selection);
}

void TDesignerDocument::Paste(const QByteArray &bytes, int band, const QPointF &offset)
{
    if (band < 0)
        band = m_band >= 0 ? m_band : 0;
    // Also catches a template with no bands, where the fallback band 0 is out of range.
    if (band >= m_report.Bands.size())
        return;
    Edit(QStringLiteral("粘贴"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        const QList<TObjectRef> added = PasteObjects(report, band, bytes, offset);
        // When nothing was pasted the template is unchanged, so Edit pushes nothing.
        if (!added.isEmpty())
            selection = added;
    });
}

void TDesignerDocument::DropField(int band, const QPointF &point, const QString &dataSet,
                                  const QString &field, const QString &caption)
{
    Edit(QStringLiteral("添加字段"), [&](TReportTemplate &report, QList<TObjectRef> &selection) {
        // The :: prefix calls the free DropField from the layout code, not this member. Only the
        // dropped text, the first ref, is selected, not its header caption.
        const QList<TObjectRef> added = ::DropField(report, band, point, dataSet, field, caption);
        if (!added.isEmpty())
            selection = {added.first()};
    });
}
