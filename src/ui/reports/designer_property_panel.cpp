/*
 * Shows and edits the properties of the first selected object, or else of the current band, on
 * pages of a stacked widget. Refresh fills the controls from the document whenever it announces
 * Changed. Every control's change signal is wired in Connect to ChangeSelected, ChangeBand or
 * SetBandHeight with a caption, and for typed or spun values with a key per field. Filling and
 * editing must not feed each other: signal blockers and m_filling keep a refresh from turning into
 * a change.
 */
#include "designer_property_panel.h"

#include "ui_designer_property_panel.h"

#include "reports/designer_document.h"
#include "reports/report_engine.h"
#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <QBuffer>
#include <QColorDialog>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>

namespace {

QString ObjectKindName(TObjectType type)
{
    // Any type not listed gives an empty name.
    switch (type) {
    case TObjectType::Text:
        return QStringLiteral("文本");
    case TObjectType::Line:
        return QStringLiteral("线条");
    case TObjectType::Rect:
        return QStringLiteral("矩形");
    case TObjectType::Picture:
        return QStringLiteral("图片");
    case TObjectType::Barcode:
        return QStringLiteral("条码");
    }
    return QString();
}

const Qt::Alignment Horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
const Qt::Alignment Vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

// Gives the index of the first choice whose flag is set. Without one it falls back to left for the
// horizontal list and to centre for the vertical one; AlignRight|AlignVCenter gives 2 and 1.
int AlignmentIndex(Qt::Alignment alignment, const Qt::Alignment (&choices)[3])
{
    for (int i = 0; i < 3; ++i)
        if (alignment & choices[i])
            return i;
    return choices[0] == Qt::AlignLeft ? 0 : 1;
}

// Sets a box's value without announcing it as the person's change.
template <class TBox, class TValue> void Put(TBox *box, const TValue &value)
{
    // Blocking the signal keeps a refresh from reaching Change and adding a change of its own.
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

void PutChecked(QAbstractButton *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void PutText(QLineEdit *edit, const QString &text)
{
    // Only a different text: rewriting the same one would move the cursor of someone typing.
    if (edit->text() != text) {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
}

void PutComboText(QComboBox *combo, const QString &text)
{
    // An exact match selects that item; anything else, such as a format typed by hand, goes into
    // the edit text.
    if (combo->currentText() != text) {
        const QSignalBlocker blocker(combo);
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else
            combo->setEditText(text);
    }
}

void ShowError(QLabel *label, const QString &error)
{
    label->setText(error);
    // An empty error hides the label, so the row takes no room.
    label->setVisible(!error.isEmpty());
}

} // namespace

TDesignerPropertyPanel::TDesignerPropertyPanel(TDesignerDocument &document, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TDesignerPropertyPanel>()), m_document(document)
{
    ui->setupUi(this);
    // The empty first family stands for the report's default font.
    ui->cbbFontFamily1->addItem(QString());
    ui->cbbFontFamily1->addItems(QFontDatabase::families());
    ui->cbbFontFamily1->setToolTip(QStringLiteral("空白: 报表的默认字体"));
    ui->cbbFormat1->setToolTip(QStringLiteral(",0.00: 金额  0.00: 两位小数  yyyy-mm-dd: 日期"));
    ui->edtText1->setPlaceholderText(QStringLiteral("文字和 [表达式]"));
    ui->edtCondition1->setPlaceholderText(QStringLiteral("[d.DeptName]"));
    ui->edtRelation1->setPlaceholderText(QStringLiteral("明细字段=主字段"));
    Connect();
    // Every change of the document, from this panel or elsewhere, refills the controls.
    connect(&m_document, &TDesignerDocument::Changed, this, &TDesignerPropertyPanel::Refresh);
    Refresh();
}

TDesignerPropertyPanel::~TDesignerPropertyPanel() = default;

void TDesignerPropertyPanel::SetDataSetNames(const QStringList &names)
{
    // Clearing the box would wipe its edit text, so the text is saved and put back. The blocker
    // keeps that from being written into the band's data set.
    const QSignalBlocker blocker(ui->cbbDataSet1);
    const QString current = ui->cbbDataSet1->currentText();
    ui->cbbDataSet1->clear();
    ui->cbbDataSet1->addItems(names);
    ui->cbbDataSet1->setEditText(current);
}

void TDesignerPropertyPanel::EditText()
{
    // Only text, picture and barcode objects show the text row, so for lines and rectangles the
    // request does nothing.
    if (ui->stkPages1->currentWidget() == ui->pagObject1 && ui->edtText1->isVisible()) {
        ui->edtText1->setFocus();
        ui->edtText1->selectAll();
    }
}

void TDesignerPropertyPanel::Refresh()
{
    // The flag makes Change and the band handlers ignore any signal that slips past the blockers
    // while controls are refilled.
    m_filling = true;
    const TReportTemplate &report = m_document.Template();
    const QList<TObjectRef> &selection = m_document.Selection();
    if (!selection.isEmpty()) {
        const TObjectRef ref = selection.first();
        // A reference outside the template's bands or objects leaves the page as it was.
        if (ref.Band >= 0 && ref.Band < report.Bands.size() && ref.Object >= 0 &&
            ref.Object < report.Bands[ref.Band].Objects.size())
            ShowObject(report.Bands[ref.Band].Objects[ref.Object], int(selection.size()));
    } else if (m_document.CurrentBand() >= 0) {
        ShowBand(m_document.CurrentBand());
    } else {
        ui->stkPages1->setCurrentWidget(ui->pagNone1);
    }
    m_filling = false;
}

void TDesignerPropertyPanel::ShowObject(const TReportObject &o, int count)
{
    ui->stkPages1->setCurrentWidget(ui->pagObject1);
    // With several objects selected, the label gives their count, and the controls show the first
    // one.
    ui->lblObjectKind1->setText(count > 1 ? QStringLiteral("已选择 %1 个对象").arg(count)
                                          : ObjectKindName(o.Type) + QStringLiteral("  ") + o.Name);
    const bool text = o.Type == TObjectType::Text;
    // Text, picture and barcode objects all take an expression in the text row; only text objects
    // have format, font, alignment and text options.
    const bool expression = text || o.Type == TObjectType::Picture || o.Type == TObjectType::Barcode;
    QFormLayout *form = ui->layObjectFields1;
    form->setRowVisible(ui->lblText1, expression);
    form->setRowVisible(ui->lblFormat1, text);
    form->setRowVisible(ui->lblFontFamily1, text);
    form->setRowVisible(ui->lblFontSize1, text);
    form->setRowVisible(ui->lblAlign1, text);
    form->setRowVisible(ui->lblTextOptions1, text);
    form->setRowVisible(ui->lblFrame1, text || o.Type == TObjectType::Picture);
    form->setRowVisible(ui->lblColor1, o.Type != TObjectType::Picture);
    ui->btnFill1->setVisible(text || o.Type == TObjectType::Rect);
    form->setRowVisible(ui->lblLineWidth1, o.Type == TObjectType::Line || o.Type == TObjectType::Rect);
    form->setRowVisible(ui->lblBarcodeKind1, o.Type == TObjectType::Barcode);
    form->setRowVisible(ui->lblPicture1, o.Type == TObjectType::Picture);

    ui->lblText1->setText(text ? QStringLiteral("文本") : QStringLiteral("表达式"));
    PutText(ui->edtText1, o.Text);
    form->setRowVisible(ui->lblTextError1, expression);
    // The error under the text is checked only for kinds whose text is an expression.
    ShowError(ui->lblTextError1, expression ? CheckReportText(o.Text) : QString());
    PutComboText(ui->cbbFormat1, o.Format);
    PutComboText(ui->cbbFontFamily1, o.Font.Family);
    Put(ui->spnFontSize1, o.Font.Size);
    PutChecked(ui->chkBold1, o.Font.Bold);
    PutChecked(ui->chkItalic1, o.Font.Italic);
    PutChecked(ui->chkUnderline1, o.Font.Underline);
    {
        const QSignalBlocker h(ui->cbbAlign1), v(ui->cbbVAlign1);
        ui->cbbAlign1->setCurrentIndex(AlignmentIndex(o.Alignment, Horizontal));
        ui->cbbVAlign1->setCurrentIndex(AlignmentIndex(o.Alignment, Vertical));
    }
    PutChecked(ui->chkWordWrap1, o.WordWrap);
    PutChecked(ui->chkAutoShrink1, o.AutoShrink);
    PutChecked(ui->chkStretch1, o.Stretch);
    PutChecked(ui->chkFrameLeft1, o.Frame.Left);
    PutChecked(ui->chkFrameTop1, o.Frame.Top);
    PutChecked(ui->chkFrameRight1, o.Frame.Right);
    PutChecked(ui->chkFrameBottom1, o.Frame.Bottom);
    Put(ui->spnFrameWidth1, o.Frame.Width);
    Put(ui->spnLineWidth1, o.LineWidth);
    {
        const QSignalBlocker kind(ui->cbbBarcodeKind1);
        // Index 1 is QR code; every other kind shows as index 0.
        ui->cbbBarcodeKind1->setCurrentIndex(o.Barcode == TBarcodeKind::QrCode ? 1 : 0);
    }
    PutChecked(ui->chkBarcodeText1, o.BarcodeText);
    PutChecked(ui->chkKeepAspect1, o.KeepAspect);
    ui->btnClearPicture1->setEnabled(!o.Picture.isEmpty());
    Put(ui->spnLeft1, o.Rect.left());
    Put(ui->spnTop1, o.Rect.top());
    Put(ui->spnWidth1, o.Rect.width());
    Put(ui->spnHeight1, o.Rect.height());
    QPixmap colour(12, 12);
    // An unset colour shows as black and an unset fill as transparent, so each button always has
    // an icon.
    colour.fill(o.Color.isValid() ? o.Color : Qt::black);
    ui->btnColor1->setIcon(colour);
    QPixmap fill(12, 12);
    fill.fill(o.Fill.isValid() ? o.Fill : Qt::transparent);
    ui->btnFill1->setIcon(fill);
}

void TDesignerPropertyPanel::ShowBand(int index)
{
    ui->stkPages1->setCurrentWidget(ui->pagBand1);
    const TReportBand &band = m_document.Template().Bands[index];
    ui->lblBandKind1->setText(BandCaption(band) + QStringLiteral("  ") + band.Name);
    // Master and detail data bands show data set and columns; the relation only shows for a detail
    // band, and the condition only for a group header.
    const bool data = band.Type == TBandType::MasterData || band.Type == TBandType::DetailData;
    const bool group = band.Type == TBandType::GroupHeader;
    QFormLayout *form = ui->layBandFields1;
    form->setRowVisible(ui->lblDataSet1, data);
    form->setRowVisible(ui->lblRelation1, band.Type == TBandType::DetailData);
    form->setRowVisible(ui->lblColumns1, data);
    form->setRowVisible(ui->lblColumnGap1, data);
    form->setRowVisible(ui->lblCondition1, group);
    form->setRowVisible(ui->lblConditionError1, group);
    Put(ui->spnBandHeight1, band.Height);
    PutComboText(ui->cbbDataSet1, band.DataSet);
    PutText(ui->edtCondition1, band.Condition);
    ShowError(ui->lblConditionError1, group ? CheckReportText(band.Condition) : QString());
    PutText(ui->edtRelation1, band.Relation);
    Put(ui->spnColumns1, band.Columns);
    Put(ui->spnColumnGap1, band.ColumnGap);
    PutChecked(ui->chkKeepTogether1, band.KeepTogether);
    PutChecked(ui->chkStartNewPage1, band.StartNewPage);
}

void TDesignerPropertyPanel::Change(const QString &text, const std::function<void(TReportObject &)> &change,
                                    const QString &mergeKey)
{
    // Controls that change during a refresh must not write back into the document.
    if (m_filling)
        return;
    RunAction([&] { m_document.ChangeSelected(text, change, mergeKey); });
}

void TDesignerPropertyPanel::Connect()
{
    // textEdited fires only for what the person types, and the error is shown at once from the
    // typed value. The same key is passed for every keystroke.
    connect(ui->edtText1, &QLineEdit::textEdited, this, [this](const QString &value) {
        ShowError(ui->lblTextError1, CheckReportText(value));
        Change(
            QStringLiteral("修改文本"), [&](TReportObject &o) { o.Text = value; }, QStringLiteral("text"));
    });
    connect(ui->cbbFormat1, &QComboBox::editTextChanged, this, [this](const QString &value) {
        Change(
            QStringLiteral("修改格式"), [&](TReportObject &o) { o.Format = value; },
            QStringLiteral("format"));
    });
    connect(ui->cbbFontFamily1, &QComboBox::editTextChanged, this, [this](const QString &value) {
        Change(
            QStringLiteral("修改字体"), [&](TReportObject &o) { o.Font.Family = value; },
            QStringLiteral("family"));
    });
    connect(ui->spnFontSize1, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        Change(
            QStringLiteral("修改字号"), [&](TReportObject &o) { o.Font.Size = value; },
            QStringLiteral("size"));
    });
    // These helpers bind one handler to a member through a pointer-to-member, so each check box
    // needs just one line. They pass no key.
    const auto flag = [this](QAbstractButton *box, const QString &text, bool TReportObject::*member) {
        connect(box, &QAbstractButton::toggled, this,
                [this, text, member](bool on) { Change(text, [&](TReportObject &o) { o.*member = on; }); });
    };
    const auto fontFlag = [this](QAbstractButton *box, bool TReportFont::*member) {
        connect(box, &QAbstractButton::toggled, this, [this, member](bool on) {
            Change(QStringLiteral("修改字体"), [&](TReportObject &o) { o.Font.*member = on; });
        });
    };
    fontFlag(ui->chkBold1, &TReportFont::Bold);
    fontFlag(ui->chkItalic1, &TReportFont::Italic);
    fontFlag(ui->chkUnderline1, &TReportFont::Underline);
    flag(ui->chkWordWrap1, QStringLiteral("自动换行"), &TReportObject::WordWrap);
    flag(ui->chkAutoShrink1, QStringLiteral("自动缩小"), &TReportObject::AutoShrink);
    flag(ui->chkStretch1, QStringLiteral("自动伸展"), &TReportObject::Stretch);
    flag(ui->chkBarcodeText1, QStringLiteral("条码文字"), &TReportObject::BarcodeText);
    flag(ui->chkKeepAspect1, QStringLiteral("保持比例"), &TReportObject::KeepAspect);
    const auto frameFlag = [this](QAbstractButton *box, bool TFrameLines::*member) {
        connect(box, &QAbstractButton::toggled, this, [this, member](bool on) {
            Change(QStringLiteral("修改边框"), [&](TReportObject &o) { o.Frame.*member = on; });
        });
    };
    frameFlag(ui->chkFrameLeft1, &TFrameLines::Left);
    frameFlag(ui->chkFrameTop1, &TFrameLines::Top);
    frameFlag(ui->chkFrameRight1, &TFrameLines::Right);
    frameFlag(ui->chkFrameBottom1, &TFrameLines::Bottom);
    connect(ui->spnFrameWidth1, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        Change(
            QStringLiteral("修改边框"), [&](TReportObject &o) { o.Frame.Width = value; },
            QStringLiteral("frameWidth"));
    });
    connect(ui->spnLineWidth1, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        Change(
            QStringLiteral("修改线宽"), [&](TReportObject &o) { o.LineWidth = value; },
            QStringLiteral("lineWidth"));
    });
    // Both axes are read from both boxes, so changing one keeps the other. The clamp turns an
    // empty box's -1 into the first choice.
    const auto alignment = [this] {
        const Qt::Alignment value = Horizontal[std::clamp(ui->cbbAlign1->currentIndex(), 0, 2)] |
                                    Vertical[std::clamp(ui->cbbVAlign1->currentIndex(), 0, 2)];
        Change(QStringLiteral("修改对齐"), [&](TReportObject &o) { o.Alignment = value; });
    };
    connect(ui->cbbAlign1, &QComboBox::currentIndexChanged, this, alignment);
    connect(ui->cbbVAlign1, &QComboBox::currentIndexChanged, this, alignment);
    connect(ui->cbbBarcodeKind1, &QComboBox::currentIndexChanged, this, [this](int index) {
        Change(QStringLiteral("修改条码类型"), [&](TReportObject &o) {
            o.Barcode = index == 1 ? TBarcodeKind::QrCode : TBarcodeKind::Code128;
        });
    });
    connect(ui->btnColor1, &QPushButton::clicked, this,
            [this] { RunAction([this] { ChooseColor(false); }); });
    connect(ui->btnFill1, &QPushButton::clicked, this, [this] { RunAction([this] { ChooseColor(true); }); });
    connect(ui->btnLoadPicture1, &QPushButton::clicked, this,
            [this] { RunAction([this] { LoadPicture(); }); });
    // Clearing needs no dialog, so it goes straight to Change.
    connect(ui->btnClearPicture1, &QPushButton::clicked, this,
            [this] { Change(QStringLiteral("清除图片"), [](TReportObject &o) { o.Picture.clear(); }); });
    // moveLeft and moveTop keep the size while setWidth and setHeight keep the top left corner, so
    // each box changes one value only. Each box passes its own key.
    const auto geometry = [this](QDoubleSpinBox *box, const QString &key, void (QRectF::*set)(qreal)) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, key, set](double value) {
            Change(
                QStringLiteral("调整位置"), [&](TReportObject &o) { (o.Rect.*set)(value); }, key);
        });
    };
    geometry(ui->spnLeft1, QStringLiteral("left"), &QRectF::moveLeft);
    geometry(ui->spnTop1, QStringLiteral("top"), &QRectF::moveTop);
    geometry(ui->spnWidth1, QStringLiteral("width"), &QRectF::setWidth);
    geometry(ui->spnHeight1, QStringLiteral("height"), &QRectF::setHeight);

    // The band page.
    const auto band = [this](const QString &text, const std::function<void(TReportBand &)> &change,
                             const QString &key = QString()) {
        if (!m_filling)
            RunAction([&] { m_document.ChangeBand(m_document.CurrentBand(), text, change, key); });
    };
    // The height goes through SetBandHeight rather than ChangeBand.
    connect(ui->spnBandHeight1, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_filling)
            RunAction([&] { m_document.SetBandHeight(m_document.CurrentBand(), value); });
    });
    connect(ui->cbbDataSet1, &QComboBox::editTextChanged, this, [band](const QString &value) {
        band(
            QStringLiteral("修改数据集"), [&](TReportBand &b) { b.DataSet = value; },
            QStringLiteral("dataSet"));
    });
    connect(ui->edtCondition1, &QLineEdit::textEdited, this, [this, band](const QString &value) {
        ShowError(ui->lblConditionError1, CheckReportText(value));
        band(
            QStringLiteral("修改分组条件"), [&](TReportBand &b) { b.Condition = value; },
            QStringLiteral("condition"));
    });
    connect(ui->edtRelation1, &QLineEdit::textEdited, this, [band](const QString &value) {
        band(
            QStringLiteral("修改关联"), [&](TReportBand &b) { b.Relation = value; },
            QStringLiteral("relation"));
    });
    connect(ui->spnColumns1, &QSpinBox::valueChanged, this, [band](int value) {
        band(
            QStringLiteral("修改列数"), [&](TReportBand &b) { b.Columns = value; },
            QStringLiteral("columns"));
    });
    connect(ui->spnColumnGap1, &QDoubleSpinBox::valueChanged, this, [band](double value) {
        band(
            QStringLiteral("修改列间距"), [&](TReportBand &b) { b.ColumnGap = value; },
            QStringLiteral("gap"));
    });
    connect(ui->chkKeepTogether1, &QCheckBox::toggled, this, [band](bool on) {
        band(QStringLiteral("保持在一起"), [&](TReportBand &b) { b.KeepTogether = on; });
    });
    connect(ui->chkStartNewPage1, &QCheckBox::toggled, this, [band](bool on) {
        band(QStringLiteral("另起一页"), [&](TReportBand &b) { b.StartNewPage = on; });
    });
}

void TDesignerPropertyPanel::ChooseColor(bool fill)
{
    const QList<TObjectRef> &selection = m_document.Selection();
    if (selection.isEmpty())
        return;
    const TObjectRef ref = selection.first();
    const TReportObject &object = m_document.Template().Bands[ref.Band].Objects[ref.Object];
    // The dialog opens on the first selected object's colour, and the result is applied to the
    // selection through Change.
    QColorDialog dialog(fill ? object.Fill : object.Color, this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setWindowTitle(fill ? QStringLiteral("背景颜色") : QStringLiteral("文字颜色"));
    if (fill)
        dialog.setOption(QColorDialog::ShowAlphaChannel);
    if (Interaction().ExecDialog(&dialog) != QDialog::Accepted)
        return;
    const QColor color = dialog.currentColor();
    if (fill)
        Change(QStringLiteral("修改背景颜色"),
               [&](TReportObject &o) { o.Fill = color.alpha() ? color : QColor(); });
    else
        Change(QStringLiteral("修改颜色"), [&](TReportObject &o) { o.Color = color; });
}

void TDesignerPropertyPanel::LoadPicture()
{
    const QString path =
        Interaction().OpenFileName(QStringLiteral("载入图片"), QString(),
                                   QStringLiteral("图片文件|*.png;*.jpg;*.jpeg;*.bmp;*.gif|所有文件|*.*"));
    // An empty path means the person cancelled.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法打开文件 %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    // The format is read from the bytes themselves, not from the file's extension.
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        throw Exception(QStringLiteral("%1 不是可以识别的图片文件。").arg(path));
    // Templates keep PNG or JPEG; other pictures are stored as PNG.
    if (format != "png" && format != "jpeg" && format != "jpg") {
        // A PNG or JPEG keeps its bytes unchanged; anything else, such as a BMP, is encoded again
        // as PNG into the same array.
        bytes.clear();
        QBuffer png(&bytes);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }
    Change(QStringLiteral("载入图片"), [&](TReportObject &o) { o.Picture = bytes; });
}
