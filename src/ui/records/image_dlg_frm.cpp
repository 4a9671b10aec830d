/*
 * Runs the modal picture dialog that the picture strip prompts through. It shows a TPicture in a
 * label and grows to fit it within the screen. Loading or clearing a picture sets m_changed, which
 * the strip reads together with Picture and Ext after OK. For a picture that cannot be decoded, it
 * shows the reason and sends 输出 to the strip's export callback instead of saving m_picture.
 */
#include "image_dlg_frm.h"
#include "ui_image_dlg_frm.h"

#include "support/action.h"
#include "support/interaction.h"

#include <QScreen>

TImageDlgFrm::TImageDlgFrm(QWidget *parent)
    : TaFrm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ui(new Ui::ImageDlgFrm)
{
    SetupUi(*ui);
    connect(ui->LoadBtn1, &QToolButton::clicked, this, [this] { RunAction([this] { LoadBtn1Click(); }); });
    connect(ui->SaveBtn1, &QToolButton::clicked, this, [this] { RunAction([this] { SaveBtn1Click(); }); });
    connect(ui->ClearBtn1, &QToolButton::clicked, this, [this] { RunAction([this] { ClearBtn1Click(); }); });
    connect(ui->OkBtn1, &QToolButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QToolButton::clicked, this, &QDialog::reject);
}

TImageDlgFrm::~TImageDlgFrm() = default;

void TImageDlgFrm::SetPicture(const TPicture &picture)
{
    m_picture = picture;
    // Any new picture drops the export callback, so 输出 saves this picture. SetUnreadable sets the
    // callback again after calling here.
    m_exportStored = nullptr;
    // Word wrap is off for a picture and on for the reason text.
    ui->Image1->setWordWrap(false);
    ui->Image1->setText(QString());
    ui->Image1->setPixmap(picture.IsEmpty() ? QPixmap() : QPixmap::fromImage(picture.Image()));
    if (picture.IsEmpty())
        return;
    // A picture wider than the dialog widens it, one higher than its picture area heightens it; the screen
    // bounds both, the scroll area shows the rest.
    QSize wanted = size();
    // For example, with a 400×300 dialog and a 600×280 picture: 600 > 400 widens it to 630, 280 >
    // 250 heightens it to 380, then both sizes are capped at nine tenths of the available screen.
    if (picture.Size().width() > width())
        wanted.setWidth(picture.Size().width() + 30);
    if (picture.Size().height() > height() - 50)
        wanted.setHeight(picture.Size().height() + 100);
    if (const QScreen *shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size() * 9 / 10);
    resize(wanted);
}

void TImageDlgFrm::SetUnreadable(const QString &reason, std::function<void(const QString &path)> exportStored)
{
    // The clearing call comes first because it would otherwise reset the callback set next.
    SetPicture(TPicture());
    m_exportStored = std::move(exportStored);
    ui->Image1->setWordWrap(true);
    ui->Image1->setText(
        QStringLiteral("无法显示这张图片:\n%1\n\n它仍按原样保存在数据库中, 可以用\"输出\"写成文件.")
            .arg(reason));
}

bool TImageDlgFrm::Execute()
{
    return Interaction().ExecDialog(this) == QDialog::Accepted;
}

void TImageDlgFrm::LoadBtn1Click()
{
    const QString path = Interaction().OpenFileName(QStringLiteral("打开"), QString(), PictureFileFilter());
    // A cancelled file chooser leaves the picture and m_changed as they were.
    if (path.isEmpty())
        return;
    const TPicture picture = TPicture::LoadFromFile(path);
    SetPicture(picture);
    // The extension follows the loaded file.
    m_ext = picture.Ext();
    m_changed = true;
}

void TImageDlgFrm::SaveBtn1Click()
{
    const QString path = Interaction().SaveFileName(QStringLiteral("输出"), QString(), PictureFileFilter());
    if (path.isEmpty())
        return;
    // While a callback is set, the export writes the strip's stored bytes rather than the empty
    // m_picture.
    if (m_exportStored)
        m_exportStored(path);
    else
        m_picture.SaveToFile(path);
}

void TImageDlgFrm::ClearBtn1Click()
{
    // Clearing keeps m_ext unchanged and reports the empty picture as a change.
    SetPicture(TPicture());
    m_changed = true;
}
