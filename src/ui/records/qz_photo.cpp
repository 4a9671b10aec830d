/*
 * Draws one thumbnail frame and turns mouse input into the strip's signals. SetPicture scales the
 * picture once into m_scaled and m_pictureRect, so painting only copies a ready pixmap.
 * SetUnreadable empties the picture through SetPicture and only then stores its reason, because
 * SetPicture clears m_unreadable. The tooltip is rebuilt from the caption and the reason by
 * whichever setter changes one of them. Press and release share m_pressed, so Click fires only for
 * a left press that is released inside the frame.
 */
#include "qz_photo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

TqzPhoto::TqzPhoto(QWidget *parent) : QWidget(parent)
{
    setFixedSize(FrameWidth, FrameHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TqzPhoto::SetPicture(const TPicture &picture)
{
    m_picture = picture;
    // Clearing the reason here lets a new readable picture drop the placeholder; SetUnreadable
    // depends on setting its reason after this call.
    m_unreadable.clear();
    setToolTip(m_caption);
    const QSize shown = ThumbnailSize(picture.Size());
    // An empty size from ThumbnailSize, as for an empty TPicture, leaves no pixmap and an empty
    // PictureRect, and painting then shows only the white area.
    if (shown.isEmpty()) {
        m_scaled = QPixmap();
        m_pictureRect = QRect();
    } else {
        m_scaled = QPixmap::fromImage(
            picture.Image().scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_pictureRect = QRect(ThumbnailOrigin(shown), shown);
    }
    update();
}

void TqzPhoto::SetUnreadable(const QString &reason)
{
    SetPicture(TPicture());
    m_unreadable = reason;
    setToolTip(m_caption + QStringLiteral("\n") + reason);
}

void TqzPhoto::SetCaption(const QString &caption)
{
    m_caption = caption;
    setToolTip(m_unreadable.isEmpty() ? caption : caption + QStringLiteral("\n") + m_unreadable);
    update();
}

void TqzPhoto::SetSelected(bool selected)
{
    // An unchanged state skips the repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TqzPhoto::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Window));
    // The border inside the raised edge: silver, or the active-caption colour when selected.
    const QColor border =
        m_selected ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(192, 192, 192);
    // Filled one pixel in from the edge; the white area drawn next covers all but a one-pixel ring
    // of this colour, and the outermost pixel is left for the raised edge.
    painter.fillRect(frame.adjusted(1, 1, -1, -1), border);
    const QRect area = frame.adjusted(2, 2, -2, -2 - CaptionHeight);
    painter.fillRect(area, Qt::white);
    if (!m_scaled.isNull()) {
        painter.save();
        // The clip is the whole inside of the border, caption line included; the caption fill
        // painted later covers any part of the picture that reaches down into it.
        painter.setClipRect(frame.adjusted(2, 2, -2, -2));
        painter.drawPixmap(m_pictureRect.topLeft(), m_scaled);
        painter.restore();
    }
    if (!m_unreadable.isEmpty()) {
        // The placeholder: the reason in small type, as much of it as the picture area holds.
        painter.fillRect(area, QColor(245, 240, 232));
        painter.save();
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        painter.setFont(small);
        painter.setPen(QColor(160, 60, 0));
        painter.setClipRect(area);
        painter.drawText(area.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("无法显示\n") + m_unreadable);
        painter.restore();
    }
    // The caption line: centred text on cream.
    const QRect caption(2, FrameHeight - 2 - CaptionHeight, FrameWidth - 4, CaptionHeight);
    // With FrameHeight 100 and CaptionHeight 17 the strip covers y 81 to 97 and x 2 to 117,
    // starting just below the picture area, whose last row is y 80.
    painter.fillRect(caption, QColor(255, 251, 240));
    painter.setPen(palette().color(QPalette::WindowText));
    // The elide width, 4 less than the strip, matches the text rectangle shrunk by 2 on each side.
    painter.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_caption, Qt::ElideRight, caption.width() - 4));
    // The raised edge.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

void TqzPhoto::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click; a press with any other button disarms one still pending.
    m_pressed = event->button() == Qt::LeftButton;
    Q_EMIT MouseDown(this, event->button(), event->globalPosition().toPoint());
}

void TqzPhoto::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the frame cancels the click, so dragging off the thumbnail before letting
    // go emits nothing.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT Click(this);
}

void TqzPhoto::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click here in place of mousePressEvent, so MouseDown
    // is emitted again; m_pressed stays unarmed, so the release that follows emits no Click.
    Q_EMIT MouseDown(this, event->button(), event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton)
        Q_EMIT DblClick(this);
}
