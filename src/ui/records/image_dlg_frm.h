#pragma once
// The picture dialog "图像": shows one picture in its natural size; it can be replaced by a file, cleared or
// saved to a file. The picture strip stores what it holds when it closes with OK.

#include "forms/a_frm.h"
#include "records/image_strip.h"

#include <memory>

namespace Ui {
class ImageDlgFrm;
}

class TImageDlgFrm : public TaFrm, public TPictureDialogPrompt
{
    Q_OBJECT
public:
    explicit TImageDlgFrm(QWidget *parent = nullptr);
    ~TImageDlgFrm() override;

    // Shows the picture (the dialog grows for a large one, up to the screen).
    void SetPicture(const TPicture &picture);
    void SetExt(const QString &ext) { m_ext = ext; }

    TPicture Picture() const override { return m_picture; }
    QString Ext() const override { return m_ext; }
    // Runs the dialog modally through the interaction layer; true when it closed with OK.
    bool Execute() override;

protected:
    void LoadBtn1Click();
    void SaveBtn1Click();
    void ClearBtn1Click();

private:
    std::unique_ptr<Ui::ImageDlgFrm> ui;
    TPicture m_picture;
    QString m_ext;
};
