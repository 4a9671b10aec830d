#pragma once
// The picture dialog "图像": shows one picture in its natural size; it can be replaced by a file, cleared or
// saved to a file. The picture strip stores what it holds when it closes with OK.

#include "forms/a_frm.h"
#include "records/image_strip.h"

#include <functional>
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
    // Shows, in place of a stored picture the program cannot decode, why; "输出" then writes the stored
    // bytes through exportStored until another picture is loaded or the picture is cleared.
    void SetUnreadable(const QString &reason, std::function<void(const QString &path)> exportStored);

    TPicture Picture() const override { return m_picture; }
    QString Ext() const override { return m_ext; }
    bool Changed() const override { return m_changed; }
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
    std::function<void(const QString &path)> m_exportStored;
    bool m_changed = false;
};
