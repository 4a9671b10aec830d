#include "asset_importer_frm.h"

#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "support/app_paths.h"
#include "support/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QScopeGuard>

TAssetImporterFrm::TAssetImporterFrm(QWidget *parent)
    : TImportersFrm(parent), m_assets(std::make_unique<TAssetsSet>())
{
    setObjectName(QStringLiteral("AssetImporterFrm"));
    SetTarget(m_assets->DataSet());
    SetSampleFile(QDir::toNativeSeparators(QDir(AppPaths::DataDir()).filePath(QStringLiteral("assets.xls"))));
}

TAssetImporterFrm::~TAssetImporterFrm()
{
    SetTarget(nullptr);
}

void TAssetImporterFrm::BuildMapping()
{
    FillMapping(AssetImportMapping(*m_assets));
}

void TAssetImporterFrm::LoadPreview()
{
    // the rows of an earlier preview go, edits included
    m_assets->OpenById(-1);
    TImportersFrm::LoadPreview();
}

void TAssetImporterFrm::ImportRows()
{
    QProgressBar *progress = ProgressBar();
    progress->setRange(0, m_assets->DataSet()->RecordCount());
    progress->setValue(0);
    progress->show();
    const auto hide = qScopeGuard([progress] { progress->hide(); });
    ImportAssetRows(*m_assets, [progress](int row) { progress->setValue(row); });
    ShowInformation(QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"));
    accept();
}
