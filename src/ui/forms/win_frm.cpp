#include "win_frm.h"

#include <QKeyEvent>
#include <QLabel>

TWinFrm::TWinFrm(QWidget *parent) : TaFrm(parent, Qt::Window)
{
    // A top-level window with a parent is kept above that parent by the window system.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
}

void TWinFrm::keyPressEvent(QKeyEvent *event)
{
    // Esc closes dialogs only, and Enter that a grid passes on must not press whatever button a dialog would
    // take as its default.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter || event->matches(QKeySequence::Cancel)) {
        QWidget::keyPressEvent(event);
        return;
    }
    TaFrm::keyPressEvent(event);
}

void TWinFrm::StyleTitleBand(QLabel *band, QLabel *title)
{
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                       "stop:0 #2f5f98, stop:1 #9fbfe0); }")
                            .arg(band->objectName()));
    title->setStyleSheet(
        QStringLiteral("#%1 { color: white; background: transparent; }").arg(title->objectName()));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
}
