/*
 * Supplies the widgets behind TAssetEditor's box interface. BoxNames maps each value property to a
 * control's object name, and FormCreate resolves these names once into m_boxes. BoxText,
 * SetBoxText and SetBoxWidth address the controls only through that map, and m_widths remembers
 * each text box's column width so later texts get the same limit. TEnterWatcher calls
 * TAssetEditor's two amount calculations when their boxes are entered. OK runs TAssetEditor's
 * checks and keeps the dialog open while any fail.
 */
#include "asset_editor_frm.h"
#include "forms/field_binder.h"

#include "ui_asset_editor_frm.h"

#include "settings/custom_labels.h"
#include "settings/options.h"
#include "support/action.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>

namespace {

// The box of each value property.
const char *const BoxNames[][2] = {{"ClassId", "cmbClassId1"},
                                   {"Code", "edtCode1"},
                                   {"AssetName", "cmbAssetName1"},
                                   {"PartNo", "edtPartNo1"},
                                   {"GBCode", "edtGBCode1"},
                                   {"Factory", "edtFactory1"},
                                   {"BuildDate", "edtBuildDate1"},
                                   {"AssetUnit", "cmbAssetUnit1"},
                                   {"Config", "edtConfig1"},
                                   {"UseState", "cmbUseState1"},
                                   {"UseDept", "cmbUseDept1"},
                                   {"Depositary", "cmbDepositary1"},
                                   {"LayPlace", "cmbLayPlace1"},
                                   {"AddKind", "cmbAddKind1"},
                                   {"AccountDate", "edtAccountDate1"},
                                   {"UseYears", "edtUseYears1"},
                                   {"OriginValue", "edtOriginValue1"},
                                   {"EndValueRate", "edtEndValueRate1"},
                                   {"EndValue", "edtEndValue1"},
                                   {"MethodId", "cmbMethod1"},
                                   {"Qty", "edtQty1"},
                                   {"Price", "edtPrice1"},
                                   {"AssetNote", "edtAssetNote1"},
                                   {"Str1", "edtStr1"},
                                   {"Str2", "edtStr2"},
                                   {"Str3", "edtStr3"},
                                   {"Str4", "edtStr4"},
                                   {"Str5", "edtStr5"},
                                   {"Str6", "edtStr6"},
                                   {"Float1", "edtFloat1"},
                                   {"Float2", "edtFloat2"},
                                   {"Float3", "edtFloat3"},
                                   {"Date1", "edtDate1"},
                                   {"Date2", "edtDate2"},
                                   {"Date3", "edtDate3"}};

// Runs an action when a box is entered by the keyboard, the mouse or the program, but not when the window
// merely becomes active again or a context menu closes: the box was entered before and a typed amount stays.
class TEnterWatcher : public QObject
{
public:
    // Parented to the box, so the watcher is deleted with it; the constructor's bare new needs no
    // delete.
    TEnterWatcher(QWidget *box, std::function<void()> onEnter) : QObject(box), m_onEnter(std::move(onEnter))
    {
        box->installEventFilter(this);
    }

protected:
    // Returning false lets the focus event still reach the box, so the filter only observes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Any other reason, including the Qt::OtherFocusReason that CanCloseOk uses, runs the
            // action through RunAction.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                RunAction(m_onEnter);
        }
        return false;
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

TAssetEditorFrm::TAssetEditorFrm(QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TAssetEditorFrm>())
{
    SetupUi(*ui);
    FormCreate();
}

TAssetEditorFrm::~TAssetEditorFrm() = default;

void TAssetEditorFrm::FormCreate()
{
    // The text boxes take at most their columns' widths once the asset manager has told them; a stored text
    // that is longer is shown whole, and saving it is refused with a message naming the box and the width.
    for (const auto &[property, objectName] : BoxNames) {
        // Q_ASSERT checks only in debug builds; in release a name absent from the form would put
        // nullptr in the map, and Box would return it.
        QWidget *box = findChild<QWidget *>(QString::fromLatin1(objectName));
        Q_ASSERT(box);
        m_boxes.insert(QString::fromLatin1(property), box);
    }

    // The header band: a light band with a picture and the title in large letters.
    ui->pnlTitle1->setStyleSheet(QStringLiteral(
        "#pnlTitle1 { border: none; border-bottom: 1px solid #9fb6d3;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #dbe7f5, stop:1 #ffffff); }"
        "#pnlTitle1 QLabel { background: transparent; }"));
    ui->Image1->setPixmap(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView, nullptr, this).pixmap(32, 32));
    QFont titleFont = ui->LblTitle1->font();
    titleFont.setBold(true);
    // Scales the form's size by 1.6, so a 9-point title becomes 14.4 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    ui->LblTitle1->setFont(titleFont);
    ui->LblTitle1->setStyleSheet(QStringLiteral("color: #1f3f6f;"));

    // The captions of the custom boxes are the user's labels.
    const QList<QLabel *> customLabels{ui->lblStr1,   ui->lblStr2,  ui->lblStr3,   ui->lblStr4,
                                       ui->lblStr5,   ui->lblStr6,  ui->lblFloat1, ui->lblFloat2,
                                       ui->lblFloat3, ui->lblDate1, ui->lblDate2,  ui->lblDate3};
    // Label(i) is taken by position: Str1–Str6 get 0–5, Float1–Float3 get 6–8, Date1–Date3 get
    // 9–11.
    for (int i = 0; i < customLabels.size(); ++i)
        customLabels.at(i)->setText(CustomFieldLabels().Label(i));

    LoadPickLists();

    // From here on, focusing either amount box, by the user or by code, recomputes its amount.
    new TEnterWatcher(ui->edtOriginValue1, [this] { edtOriginValue1Enter(); });
    new TEnterWatcher(ui->edtEndValue1, [this] { edtEndValue1Enter(); });

    // Reset comes after the pick lists are filled and the watchers are set, so its values land in
    // complete controls.
    ui->cmbAfterOk1->setCurrentIndex(AfterOkClose);
    Reset();
}

void TAssetEditorFrm::LoadPickLists()
{
    const TRovoOptions options;
    const QList<QPair<QComboBox *, QString>> lists{
        {ui->cmbClassId1, options.AssetKind()},   {ui->cmbAssetName1, options.AssetName()},
        {ui->cmbAssetUnit1, options.AssetUnit()}, {ui->cmbUseState1, options.UseState()},
        {ui->cmbUseDept1, options.UseDept()},     {ui->cmbDepositary1, options.Depositary()},
        {ui->cmbLayPlace1, options.LayPlace()},   {ui->cmbAddKind1, options.AddKind()}};
    for (const auto &[combo, list] : lists) {
        // Clearing first lets a second call replace the entries instead of appending duplicates.
        combo->clear();
        combo->addItems(TRovoOptions::Entries(list));
    }
}

void TAssetEditorFrm::SetTitle(const QString &title)
{
    setWindowTitle(title);
    ui->LblTitle1->setText(title);
}

void TAssetEditorFrm::SetAfterOkVisible(bool visible)
{
    ui->lblAfterOk1->setVisible(visible);
    ui->cmbAfterOk1->setVisible(visible);
}

void TAssetEditorFrm::SetMethodItems(const QStringList &items)
{
    ui->cmbMethod1->clear();
    ui->cmbMethod1->addItems(items);
    // An empty list leaves nothing chosen (-1) instead of whatever index the combo kept.
    ui->cmbMethod1->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

QStringList TAssetEditorFrm::MethodItems() const
{
    QStringList items;
    for (int i = 0; i < ui->cmbMethod1->count(); ++i)
        items.append(ui->cmbMethod1->itemText(i));
    return items;
}

int TAssetEditorFrm::AfterOk() const
{
    // Any index below AfterOkClose, including -1 when nothing is chosen, reads as AfterOkClose.
    return std::max(ui->cmbAfterOk1->currentIndex(), int(AfterOkClose));
}

bool TAssetEditorFrm::Execute()
{
    return Interaction().ExecDialog(this) == QDialog::Accepted;
}

QWidget *TAssetEditorFrm::Box(const QString &property) const
{
    return m_boxes.value(property);
}

// Line edits give their text and combos their shown text; an unknown property or another widget
// type gives an empty string.
QString TAssetEditorFrm::BoxText(const QString &property) const
{
    QWidget *box = Box(property);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->currentText();
    return {};
}

void TAssetEditorFrm::SetBoxText(const QString &property, const QString &text)
{
    QWidget *box = Box(property);
    LimitBoxLength(box, m_widths.value(property), text); // before the text, or the box would cut it
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->isEditable()) {
        // the list shows the entry of the text as chosen, and none for a text of its own
        combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        // setEditText comes after setCurrentIndex, because choosing index -1 would otherwise leave
        // the text blank.
        combo->setEditText(text);
    }
}

void TAssetEditorFrm::SetBoxWidth(const QString &property, int width)
{
    // Stored so that every later SetBoxText applies the same limit before writing.
    m_widths.insert(property, width);
    // The box's current text is passed, so a longer stored value is not cut by the new limit.
    LimitBoxLength(Box(property), width, BoxText(property));
}

int TAssetEditorFrm::MethodIndex() const
{
    return ui->cmbMethod1->currentIndex();
}

void TAssetEditorFrm::SetMethodIndex(int index)
{
    // An index out of range, such as 5 with three methods, selects nothing instead.
    ui->cmbMethod1->setCurrentIndex(index >= 0 && index < ui->cmbMethod1->count() ? index : -1);
}

bool TAssetEditorFrm::CanCloseOk()
{
    const QList<TAssetEditorProblem> problems = Check();
    // Every problem gets its own information box, in Check's order, before the focus moves.
    for (const TAssetEditorProblem &problem : problems)
        ShowInfo(problem.Message);
    if (problems.isEmpty())
        return true;
    if (QWidget *box = Box(problems.first().Property))
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

void TAssetEditorFrm::edtOriginValue1Enter()
{
    EnterOriginValue();
}

void TAssetEditorFrm::edtEndValue1Enter()
{
    EnterEndValue();
}
