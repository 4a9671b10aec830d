#pragma once
// The designer's property panel: the selected object's text, format, font, frame and the rest, or the
// selected band's height, data set and grouping. Every change is an undoable edit of the document.

#include <memory>
#include <QStringList>
#include <QWidget>

class TDesignerDocument;
struct TReportObject;

namespace Ui {
class TDesignerPropertyPanel;
}

class TDesignerPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TDesignerPropertyPanel(TDesignerDocument &document, QWidget *parent = nullptr);
    ~TDesignerPropertyPanel() override;

    // The names a data band may read ("d", "d0").
    void SetDataSetNames(const QStringList &names);
    // Shows the document's selection again.
    void Refresh();
    // Puts the focus into the text of the selected object.
    void EditText();

private:
    void Connect();
    void ShowObject(const TReportObject &object, int count);
    void ShowBand(int band);
    // Changes every selected object; edits of the same key in a row undo as one.
    void Change(const QString &text, const std::function<void(TReportObject &)> &change,
                const QString &mergeKey = QString());
    void ChooseColor(bool fill);
    void LoadPicture();

    std::unique_ptr<Ui::TDesignerPropertyPanel> ui;
    TDesignerDocument &m_document;
    bool m_filling = false;
};
