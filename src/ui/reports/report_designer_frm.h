#pragma once
// The template designer: a page with its bands, a toolbox, a property panel and the bound data's fields.

#include "forms/a_frm.h"

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QScrollArea;
class TDesignerCanvas;
class TDesignerDataTree;
class TDesignerDocument;
class TDesignerPropertyPanel;
class TRep;

// Opens the designer modally on rep's current template and returns when it closes. Open, save and save as
// go through rep's hooks; the command for a new report is not offered.
void RunReportDesigner(TRep &rep);

// The designer window (caption "报表设计器"). It edits rep's template in place, so a preview or a save shows
// every edit made so far.
class TReportDesignerFrm : public TaFrm
{
    Q_OBJECT

public:
    explicit TReportDesignerFrm(TRep &rep, QWidget *parent = nullptr);
    ~TReportDesignerFrm() override;

    TDesignerDocument &Document() { return *m_document; }

    // Closing asks whether to save unsaved edits; "取消" keeps the designer open.
    void reject() override;

protected:
    // The first showing fits the page's width into the window when it would not fit at 100 %.
    void showEvent(QShowEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildDocks();
    void UpdateActions();
    QAction *MakeAction(const QString &objectName, const QString &text, const QKeySequence &shortcut = {});

    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void PageSetupClick();
    void PreviewClick();
    void CopyClick();
    void FitWidth();
    void ShowZoom();
    void PasteClick();
    // true when the designer may close: nothing unsaved, or the person chose to save or to drop it.
    bool CanClose();

    TRep &m_rep;
    std::unique_ptr<TDesignerDocument> m_document;
    QMainWindow *m_window;
    TDesignerCanvas *m_canvas;
    TDesignerPropertyPanel *m_panel;
    TDesignerDataTree *m_tree;
    QComboBox *m_zoom;
    QComboBox *m_gridStep;
    QLabel *m_position;
    QScrollArea *m_scroll;
    bool m_shown = false;
    QList<QAction *> m_toolActions;
    QAction *actOpen1, *actSave1, *actSaveAs1, *actPageSetup1, *actPreview1, *actClose1;
    QAction *actUndo1, *actRedo1, *actCopy1, *actPaste1, *actDelete1, *actDeleteBand1;
    QAction *actZoomIn1, *actZoomOut1, *actSnap1;
    QList<QAction *> m_bandActions;
};
