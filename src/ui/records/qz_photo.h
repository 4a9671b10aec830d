#pragma once
// One thumbnail of the picture strip: a raised 120 × 100 frame, a one-unit border (the active-caption colour
// when selected), the picture scaled into it and a caption line under it.

#include "records/picture.h"

#include <QWidget>

class TqzPhoto : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FrameWidth = 120;
    static constexpr int FrameHeight = 100;
    static constexpr int CaptionHeight = 17;

    explicit TqzPhoto(QWidget *parent = nullptr);

    const TPicture &Picture() const { return m_picture; }
    // Scales the picture into the frame (ThumbnailSize) at once.
    void SetPicture(const TPicture &picture);
    // Shows, in place of a picture that cannot be decoded, a placeholder with the reason.
    void SetUnreadable(const QString &reason);
    QString Unreadable() const { return m_unreadable; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QString Ext() const { return m_ext; }
    void SetExt(const QString &ext) { m_ext = ext; }
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Where the picture is shown in the frame, in the frame's coordinates (empty without a picture).
    QRect PictureRect() const { return m_pictureRect; }

Q_SIGNALS:
    // A press with any button; globalPos for the menu of a right press.
    void MouseDown(TqzPhoto *photo, Qt::MouseButton button, const QPoint &globalPos);
    void Click(TqzPhoto *photo);
    void DblClick(TqzPhoto *photo);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TPicture m_picture;
    QPixmap m_scaled;
    QRect m_pictureRect;
    QString m_caption;
    QString m_unreadable;
    QString m_ext;
    bool m_selected = false;
    bool m_pressed = false;
    int m_tag = 0;
};
