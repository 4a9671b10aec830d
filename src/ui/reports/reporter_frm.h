#pragma once
// The template chooser "打印": the templates of one report group, previewed through the caller's runner,
// and (with the design right) added, renamed, deleted and designed.

#include "forms/a_frm.h"

#include <memory>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace Ui {
class TReporterFrm;
}
class TRep;
class TReportList;

// Where the chooser opens: near the pointer (its top a quarter of its height above the pointer, centred
// across it), on the centre of the screen when it would reach past the screen's right or bottom edge from
// there, and kept on the screen. screen: the screen's rectangle in global coordinates.
QPoint ReporterFormPosition(const QPoint &pointer, const QSize &form, const QRect &screen);

class TReporterFrm : public TaFrm
{
    Q_OBJECT
    Q_PROPERTY(int GroupId READ GroupId WRITE SetGroupId)

public:
    explicit TReporterFrm(QWidget *parent = nullptr);
    ~TReporterFrm() override;

    int GroupId() const;
    // Reloads the list and selects its first line.
    void SetGroupId(int groupId);
    // The runner that previews and designs (not owned).
    TRep *Reper() const { return m_reper; }
    void SetReper(TRep *rep) { m_reper = rep; }
    // Enables the four tool buttons together; without them only "预览" is usable.
    void SetCanDesign(bool canDesign);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PreviewClick();
    TRep &Rep() const;

    std::unique_ptr<Ui::TReporterFrm> ui;
    std::unique_ptr<TReportList> m_list;
    TRep *m_reper = nullptr;
    bool m_placed = false;
};
