#pragma once
// The template being designed: its edits as undoable commands, the selection, and whether it was saved.

#include "designer_layout.h"

#include <functional>
#include <QObject>
#include <QUndoStack>

class TDesignerDocument : public QObject
{
    Q_OBJECT
public:
    // Edits report in place (the runner's template, so a save or preview sees every edit). Not owned.
    explicit TDesignerDocument(TReportTemplate &report, QObject *parent = nullptr);

    const TReportTemplate &Template() const { return m_report; }
    QUndoStack &UndoStack() { return m_undo; }

    // Unsaved edits: anything done, undone or redone since the last save.
    bool IsModified() const { return !m_undo.isClean(); }
    void MarkSaved() { m_undo.setClean(); }

    const QList<TObjectRef> &Selection() const { return m_selection; }
    void Select(const QList<TObjectRef> &refs);
    // The band the property panel shows when no object is selected (and where a paste lands), -1 for none.
    int CurrentBand() const { return m_band; }
    void SelectBand(int band);

    // One undoable edit: change works on a copy of the template and of the selection, and the result
    // becomes the current one. Edits with the same non-empty mergeKey in a row undo as one (typing in a
    // box, dragging a spin box).
    void Edit(const QString &text,
              const std::function<void(TReportTemplate &report, QList<TObjectRef> &selection)> &change,
              const QString &mergeKey = QString());

    // The edits the windows make.
    void ReplaceTemplate(const TReportTemplate &report); // a template opened from a file
    void SetPage(const TPageSetup &page);
    // Adds a band of the type where it belongs; a data band reads dataSet. Returns its index.
    int AddBand(TBandType type, const QString &dataSet = QString());
    void DeleteBand(int band);
    void SetBandHeight(int band, double height);
    void ChangeBand(int band, const QString &text, const std::function<void(TReportBand &)> &change,
                    const QString &mergeKey = QString());
    void AddObject(int band, const TReportObject &object);
    void ChangeSelected(const QString &text, const std::function<void(TReportObject &)> &change,
                        const QString &mergeKey = QString());
    void MoveSelection(const QPointF &delta);
    void SetObjectRect(TObjectRef ref, const QRectF &rect);
    void DeleteSelection();
    QByteArray CopySelection() const;
    // Pastes into band (the current band when -1, else the first band), offset so the copy is seen.
    void Paste(const QByteArray &bytes, int band, const QPointF &offset);
    void DropField(int band, const QPointF &point, const QString &dataSet, const QString &field,
                   const QString &caption);

Q_SIGNALS:
    // The template or the selection changed: the page and the panels show it again.
    void Changed();

private:
    friend class TTemplateEditCommand;
    void Restore(const TReportTemplate &report, const QList<TObjectRef> &selection, int band);

    TReportTemplate &m_report;
    QUndoStack m_undo;
    QList<TObjectRef> m_selection;
    int m_band = -1;
};
