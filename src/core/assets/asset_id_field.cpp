/*
 * Adds a hidden AssetId field to a record set or in-memory table and, after it, nineteen lookup
 * fields that each show one column of the asset with that Id. Both public AddTo overloads pass the
 * private one a callback that adds a field to their owner, so the creation steps are written once.
 * Each AssetId field carries its own asset set, opened when the field is created, as the source of
 * its lookups.
 */
#include "asset_id_field.h"

#include "asset_set.h"
#include "data/client_dataset.h"

namespace {

struct TLookupDef
{
    const char *Name;
    TFieldType Type;
    const char *Caption;
    const char *AssetColumn;
    bool Visible;
};

// The header's accessors read m_lookups by these positions, so CodeFld is entry 0 and
// MethodNameFld entry 18; only AssetMethodId is hidden.
const TLookupDef Lookups[19] = {
    {"AssetCode", TFieldType::String, "资产编码", "Code", true},
    {"AssetName", TFieldType::String, "资产名称", "Name", true},
    {"AssetKind", TFieldType::String, "资产类别", "Kind", true},
    {"AssetPartNo", TFieldType::String, "型号规格", "PartNo", true},
    {"AssetGBCode", TFieldType::String, "国标编码", "GBCode", true},
    {"AssetConfig", TFieldType::String, "详细配置", "Config", true},
    {"AssetFactory", TFieldType::String, "生产厂家", "Factory", true},
    {"AssetBuildDate", TFieldType::String, "出厂日期", "BuildDate", true},
    {"AssetAddKind", TFieldType::String, "增加方式", "AddKind", true},
    {"AssetUseDept", TFieldType::String, "使用部门", "UseDept", true},
    {"AssetUseState", TFieldType::String, "使用情况", "UseState", true},
    {"AssetLayPlace", TFieldType::String, "存放地点", "LayPlace", true},
    {"AssetDepositary", TFieldType::String, "保管人", "Depositary", true},
    {"AssetAccountDate", TFieldType::String, "启用日期", "AccountDate", true},
    {"AssetOriginValue", TFieldType::Currency, "原值", "OriginValue", true},
    {"AssetEndValue", TFieldType::Currency, "残值", "EndValue", true},
    {"AssetUseYears", TFieldType::Integer, "折旧年限", "UseYears", true},
    {"AssetMethodId", TFieldType::Integer, "折旧法代码lkp", "MethodId", false},
    {"AssetMethodName", TFieldType::String, "折旧方法", "MethodName", true},
};

} // namespace

TAssetIdFld::TAssetIdFld() : TField(QStringLiteral("AssetId"), TFieldType::Integer) {}

TAssetIdFld::~TAssetIdFld() = default;

TAssetIdFld *TAssetIdFld::AddTo(TRecordSet &owner)
{
    return AddTo([&owner](std::unique_ptr<TField> field) { return owner.AddField(std::move(field)); });
}

TAssetIdFld *TAssetIdFld::AddTo(TQzClientDataSet &owner)
{
    return AddTo([&owner](std::unique_ptr<TField> field) { return owner.AddField(std::move(field)); });
}

TAssetIdFld *TAssetIdFld::AddTo(const std::function<TField *(std::unique_ptr<TField>)> &addField)
{
    std::unique_ptr<TAssetIdFld> created(new TAssetIdFld());
    created->SetVisible(false);
    // The asset set is attached before the field is handed over, because created is empty once it
    // is moved.
    created->m_assets = std::make_unique<TAssetsSet>();
    created->m_assets->OpenList(-1);
    // From here on, the field is reached only through the pointer the owner's add returns.
    auto *field = static_cast<TAssetIdFld *>(addField(std::move(created)));
    for (int i = 0; i < 19; ++i) {
        const TLookupDef &def = Lookups[i];
        // Currency entries get a TCurrencyField; the others get a plain TField of the listed type
        // with size 0.
        auto lookup =
            def.Type == TFieldType::Currency
                ? std::make_unique<TCurrencyField>(QString::fromLatin1(def.Name), TFieldKind::Lookup)
                : std::make_unique<TField>(QString::fromLatin1(def.Name), def.Type, 0, TFieldKind::Lookup);
        lookup->SetDisplayLabel(QString::fromUtf8(def.Caption));
        lookup->SetVisible(def.Visible);
        // Each lookup ties the owner's AssetId to the asset set's Id and takes the named asset
        // column.
        lookup->SetLookup(field->m_assets->DataSet(), QStringLiteral("AssetId"), QStringLiteral("Id"),
                          QString::fromLatin1(def.AssetColumn));
        field->m_lookups[i] = addField(std::move(lookup));
    }
    return field;
}
