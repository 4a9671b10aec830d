/*
 * Maps the editor's boxes to asset columns through one property table and converts each box's text
 * to and from a stored value by the property's kind. Reads go through ReadBox, which adds the
 * stored bounds for amounts and lives. Writes go through AssetEditorValueToText, which may leave a
 * box as it is. The computed amounts and the OK checks read box texts directly, so they see what
 * the clerk typed even when it does not convert. The free functions at the end move every property
 * between an editor and the current asset row.
 */
#include "asset_editor.h"

#include "asset_set.h"
#include "data/field.h"
#include "data/money.h"
#include "support/edit_rules.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using K = TAssetEditorKind;

// Builds a table entry: name and column are read as Latin-1 and the caption as UTF-8; an omitted
// caption stays empty.
TAssetEditorProperty Prop(const char *name, const char *column, K kind, const char *caption = "")
{
    return {QString::fromLatin1(name), QString::fromLatin1(column), kind, QString::fromUtf8(caption)};
}

const QString AccountDateProp = QStringLiteral("AccountDate");
const QString AssetNameProp = QStringLiteral("AssetName");
const QString OriginValueProp = QStringLiteral("OriginValue");
const QString EndValueProp = QStringLiteral("EndValue");
const QString UseYearsProp = QStringLiteral("UseYears");
const QString MethodIdProp = QStringLiteral("MethodId");

// Whitespace-only text counts as blank, so a box holding only spaces reads like an empty one.
bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString Quoted(const QVariant &value)
{
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

int ToInteger(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString)
        number = double(value.toString().trimmed().toLongLong(&ok));
    else
        number = value.toDouble(&ok);
    // a whole number stored as a float is still a whole number
    if (!ok || number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的整数."));
    return int(number);
}

// Infinities and NaN are refused along with values that do not convert, so a non-finite stored
// number never reaches the amount text.
double ToDouble(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw EConvertError(Quoted(value) + QStringLiteral(" 不是有效的数字."));
    return number;
}

// A number box's value, nothing when it is empty or does not convert.
std::optional<double> NumberIn(const QString &text)
{
    // Goes through EditTextToVariant, not the amount reading ReadBox uses; only EConvertError is
    // caught, and any other exception still reaches the caller.
    try {
        const QVariant value = EditTextToVariant(text);
        return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

// Blank text is tested first so it gives nothing instead of reaching the conversion; a text that
// does not convert gives nothing too.
std::optional<int> IntegerIn(const QString &text)
{
    if (IsBlank(text))
        return std::nullopt;
    try {
        return EditTextToInteger(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

// An amount as "0.00": rounded to cents with halves to even, in whole ten-thousandths like every money
// computation, so 0.015 shows 0.02 and not the 0.01 of its binary double.
QString AmountText(double amount)
{
    return FormatMoney(amount, false);
}

// A box read with its conversion and the bounds of what may be stored: amounts within TMoney::MaxAmount
// and lives of at most MaxUseYears years, each refused with a message naming the box.
QVariant ReadBox(const TAssetEditorProperty &property, const QString &text)
{
    switch (property.Kind) {
    case K::Number:
        // The caption is passed so that a refused amount names its box.
        return EditTextToAmount(text, property.Caption);
    case K::Years: {
        const QVariant years = AssetEditorTextToValue(property.Kind, text);
        // The bound is tested after conversion: "250" converts to 250 and is refused as above 200,
        // "-1" is refused as below 0, and an empty box passes as NULL.
        if (!years.isNull() && (years.toInt() < 0 || years.toInt() > MaxUseYears))
            throw EConvertError(
                QStringLiteral("%1必须在0到%2年之间.").arg(property.Caption).arg(MaxUseYears));
        return years;
    }
    default:
        return AssetEditorTextToValue(property.Kind, text);
    }
}

} // namespace

const QList<TAssetEditorProperty> &AssetEditorProperties()
{
    // Built once on the first call. The order is the tab order and also the order in which Fill
    // and Copy move values; Name and Column differ only for ClassId/Kind, AssetName/Name and
    // AssetUnit/Unit.
    static const QList<TAssetEditorProperty> properties{
        Prop("ClassId", "Kind", K::Text, "资产类别"),
        Prop("Code", "Code", K::Text, "资产编码"),
        Prop("AssetName", "Name", K::Text, "资产名称"),
        Prop("PartNo", "PartNo", K::Text, "规格型号"),
        Prop("GBCode", "GBCode", K::Text, "国标编号"),
        Prop("Factory", "Factory", K::Text, "生产厂家"),
        Prop("BuildDate", "BuildDate", K::Text, "出厂日期"),
        Prop("AssetUnit", "Unit", K::Text, "单位"),
        Prop("Config", "Config", K::Text, "详细配置"),
        Prop("UseState", "UseState", K::Text, "使用情况"),
        Prop("UseDept", "UseDept", K::Text, "使用部门"),
        Prop("Depositary", "Depositary", K::Text, "保管人员"),
        Prop("LayPlace", "LayPlace", K::Text, "存放地点"),
        Prop("AddKind", "AddKind", K::Text, "增加方式"),
        Prop("AccountDate", "AccountDate", K::Date, "启用日期"),
        Prop("UseYears", "UseYears", K::Years, "折旧年限"),
        Prop("OriginValue", "OriginValue", K::Number, "原值"),
        Prop("EndValueRate", "EndValueRate", K::Integer, "净残率(%)"),
        Prop("EndValue", "EndValue", K::Number, "净残值"),
        Prop("MethodId", "MethodId", K::Method, "折旧方法"),
        Prop("Qty", "Qty", K::Integer, "数量"),
        Prop("Price", "Price", K::Number, "单价"),
        Prop("AssetNote", "AssetNote", K::Text, "备注"),
        Prop("Str1", "Str1", K::CustomText),
        Prop("Str2", "Str2", K::CustomText),
        Prop("Str3", "Str3", K::CustomText),
        Prop("Str4", "Str4", K::CustomText),
        Prop("Str5", "Str5", K::CustomText),
        Prop("Str6", "Str6", K::CustomText),
        Prop("Float1", "Float1", K::CustomNumber),
        Prop("Float2", "Float2", K::CustomNumber),
        Prop("Float3", "Float3", K::CustomNumber),
        Prop("Date1", "Date1", K::CustomDate),
        Prop("Date2", "Date2", K::CustomDate),
        Prop("Date3", "Date3", K::CustomDate)};
    return properties;
}

const TAssetEditorProperty &AssetEditorProperty(const QString &name)
{
    // A linear search over the 35 entries; a name not in the table raises the general Exception
    // rather than a conversion error.
    for (const TAssetEditorProperty &property : AssetEditorProperties())
        if (property.Name == name)
            return property;
    throw Exception(QStringLiteral("资产编辑窗口没有属性 %1").arg(name));
}

QVariant AssetEditorTextToValue(TAssetEditorKind kind, const QString &text)
{
    // Text keeps even an empty string as a value, while CustomText turns only a fully empty box
    // into NULL, so spaces stay; Integer and Years also take whitespace-only text as NULL. Method
    // gives an invalid QVariant.
    switch (kind) {
    case K::Text:
        return text;
    case K::CustomText:
        return text.isEmpty() ? QVariant() : QVariant(text);
    case K::Integer:
    case K::Years:
        return IsBlank(text) ? QVariant() : QVariant(EditTextToInteger(text));
    case K::Number:
    case K::CustomNumber:
        return EditTextToVariant(text);
    case K::Date:
    case K::CustomDate:
        return EditTextToDate(text);
    case K::Method:
        break;
    }
    return {};
}

std::optional<QString> AssetEditorValueToText(TAssetEditorKind kind, const QVariant &value)
{
    const bool null = value.isNull();
    switch (kind) {
    case K::Text:
        return null ? QString() : value.toString();
    case K::CustomText:
        return null ? std::nullopt : std::optional<QString>(value.toString());
    case K::Integer:
        return null ? std::nullopt : std::optional<QString>(IntegerToEditText(ToInteger(value)));
    case K::Years:
        return null ? std::nullopt : std::optional<QString>(QString::number(ToInteger(value)));
    case K::Number:
        return null ? std::nullopt : std::optional<QString>(AmountText(ToDouble(value)));
    case K::CustomNumber:
        return null ? std::nullopt : std::optional<QString>(DoubleToEditText(ToDouble(value)));
    case K::Date:
        return DateToEditText(value);
    case K::CustomDate:
        return null ? std::nullopt : std::optional<QString>(DateToEditText(value));
    case K::Method:
        break;
    }
    return std::nullopt;
}

std::optional<QString> ComputedOriginValue(const QString &qtyText, const QString &priceText)
{
    const std::optional<int> qty = IntegerIn(qtyText);
    const std::optional<double> price = NumberIn(priceText);
    if (!qty || !price)
        return std::nullopt;
    // Example: quantity "3" and price "12.5" give 37.5, shown as "37.50"; an empty quantity gives
    // nothing and the box keeps its text.
    return AmountText(*qty * *price);
}

std::optional<QString> ComputedEndValue(const QString &originValueText, const QString &rateText)
{
    const std::optional<double> origin = NumberIn(originValueText);
    const std::optional<int> rate = IntegerIn(rateText);
    if (!origin || !rate)
        return std::nullopt;
    // Example: 原值 "1000.00" and rate "5" give 1000 × 5 / 100 = 50, shown as "50.00". The division
    // works on the double product, so a rate of 3 on 0.50 gives 0.015, which AmountText shows as
    // "0.02".
    return AmountText(*origin * *rate / 100);
}

TAssetEditor::~TAssetEditor() = default;

QVariant TAssetEditor::Value(const QString &property) const
{
    // MethodId never reads a box: the selection -1 (none) is raised to 0, the first method.
    const TAssetEditorProperty &entry = AssetEditorProperty(property);
    if (entry.Kind == K::Method)
        return std::max(MethodIndex(), 0);
    return ReadBox(entry, BoxText(property));
}

void TAssetEditor::SetValue(const QString &property, const QVariant &value)
{
    const TAssetEditorProperty &entry = AssetEditorProperty(property);
    if (entry.Kind == K::Method) {
        // NULL selects position 0; a non-integer value throws from ToInteger before the selection
        // changes.
        SetMethodIndex(value.isNull() ? 0 : ToInteger(value));
        return;
    }
    if (const std::optional<QString> text = AssetEditorValueToText(entry.Kind, value))
        SetBoxText(property, *text);
}

void TAssetEditor::Reset()
{
    // Every box is emptied first and the service date written afterwards; the other order would
    // blank the date again.
    for (const TAssetEditorProperty &property : AssetEditorProperties())
        if (property.Kind != K::Method)
            SetBoxText(property.Name, QString());
    SetBoxText(AccountDateProp, DateToEditText(Interaction().Today()));
    SetMethodIndex(0);
}

void TAssetEditor::EnterOriginValue()
{
    // Overwrites 原值 only when both quantity and price convert; otherwise whatever the clerk typed
    // there stays.
    if (const std::optional<QString> text =
            ComputedOriginValue(BoxText(QStringLiteral("Qty")), BoxText(QStringLiteral("Price"))))
        SetBoxText(OriginValueProp, *text);
}

void TAssetEditor::EnterEndValue()
{
    // Reads 原值 as its box shows it, so once EnterOriginValue has run, the new product feeds the
    // residual.
    if (const std::optional<QString> text =
            ComputedEndValue(BoxText(OriginValueProp), BoxText(QStringLiteral("EndValueRate"))))
        SetBoxText(EndValueProp, *text);
}

QList<TAssetEditorProblem> TAssetEditor::Check() const
{
    QList<TAssetEditorProblem> problems;

    // 1. Every date box that holds text holds a date; the first wrong one is reported, the rest not looked
    // at.
    for (const QString &property :
         {AccountDateProp, QStringLiteral("Date1"), QStringLiteral("Date2"), QStringLiteral("Date3")}) {
        try {
            EditTextToDate(BoxText(property));
        } catch (const EConvertError &) {
            problems.append({QStringLiteral("日期格式不正确,应当类似于2006-2-13."), property});
            // Once AccountDate fails, Date1 to Date3 are not tried.
            break;
        }
    }

    // 2. The name.
    if (IsBlank(BoxText(AssetNameProp)))
        problems.append({QStringLiteral("资产名称必须填写."), AssetNameProp});

    // 3. The first method means no depreciation, which needs nothing more.
    if (MethodIndex() <= 0)
        return problems;

    // 4. What the depreciation needs, listed in one message. A number box that does not convert stops the
    // checks with its conversion message. A service date that is there but wrong was reported by step 1
    // and is not listed again.
    QString list;
    QString first;
    // Each call appends a line break, the caption and the complaint, so the list begins with
    // "\r\n"; first keeps the earliest property for the focus. Example: 原值 0 and 折旧年限 empty give
    // "\r\n原值必须大于零\r\n折旧年限必须大于零" with the focus on OriginValue.
    const auto missing = [&](const QString &property, const QString &complaint) {
        list = QStringLiteral("%1\r\n%2%3").arg(list, AssetEditorProperty(property).Caption, complaint);
        if (first.isEmpty())
            first = property;
    };
    // This order decides both the listing order and which box gets the focus. Zero and negative
    // values count as missing, so a residual of 0 is listed too. The blank service date is tested
    // after the loop, so it comes last and gets the focus only when no amount or life is listed.
    for (const QString &property : {OriginValueProp, EndValueProp, UseYearsProp}) {
        QVariant value;
        try {
            value = ReadBox(AssetEditorProperty(property), BoxText(property));
        } catch (const EConvertError &error) {
            problems.append({error.Message(), property});
            // Returns at once with only the conversion or bound message, so entries already
            // gathered in list are not reported.
            return problems;
        }
        if (value.isNull() || value.toDouble() <= 0)
            missing(property, QStringLiteral("必须大于零"));
    }
    if (IsBlank(BoxText(AccountDateProp)))
        missing(AccountDateProp, QStringLiteral("必需填写"));
    if (!list.isEmpty())
        problems.append(
            {QStringLiteral("计提折旧必须填写以下信息:\t\t\r\n%1\r\n\r\n请补充完整.").arg(list), first});
    return problems;
}

void FillAssetEditor(TAssetEditor &editor, const TCustomAssetsSet &assets)
{
    // Each property goes through SetValue in tab order, so the code column is copied like any
    // other and the method column selects a position. A value that does not convert throws
    // partway, with the earlier boxes already filled.
    const TDataSet *ds = assets.DataSet();
    for (const TAssetEditorProperty &property : AssetEditorProperties())
        editor.SetValue(property.Name, ds->FieldByName(property.Column)->Value());
}

void CopyAssetEditorToRow(const TAssetEditor &editor, TCustomAssetsSet &assets)
{
    const TDataSet *ds = assets.DataSet();
    QVariantList values;
    for (const TAssetEditorProperty &property : AssetEditorProperties()) {
        const QVariant value = editor.Value(property.Name);
        // no text longer than its column is stored; the custom boxes go by their labels
        const TField *field = ds->FieldByName(property.Column);
        CheckTextWidth(*field, value, property.Caption);
        values.append(value);
    }
    // The second pass walks the same table in the same order, so values.at(i) belongs to the
    // property at hand.
    qsizetype i = 0;
    for (const TAssetEditorProperty &property : AssetEditorProperties())
        ds->FieldByName(property.Column)->SetValue(values.at(i++));
}
