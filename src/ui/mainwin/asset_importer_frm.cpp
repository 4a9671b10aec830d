/*
 * Adapts the generic importer dialog to assets, with a TAssetsSet as the dataset the preview and
 * import work on. Its mapping, row check and import step all defer to the asset import routines
 * over that same set. ImportRows shows a progress bar for the whole run and accepts the dialog at
 * its end.
 */
#include "asset_importer_frm.h"

#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "support/app_paths.h"
#include "support/errors.h"
#include "support/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QScopeGuard>

TAssetImporterFrm::TAssetImporterFrm(QWidget *parent)
    : TImportersFrm(parent), m_assets(std::make_unique<TAssetsSet>())
{
    setObjectName(QStringLiteral("AssetImporterFrm"));
    // The set exists before SetTarget because m_assets is initialised in the member list; the
    // destructor detaches it again while it is still alive.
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

TImportRowCheck TAssetImporterFrm::RowCheck()
{
    // The check reads whichever row of m_assets is current when the base calls it.
    return [this] { return CheckAssetImportRow(*m_assets); };
}

void TAssetImporterFrm::ImportRows()
{
    QProgressBar *progress = ProgressBar();
    // The range is the preview's record count, and the callback reports the row reached, e.g. 0–40
    // for 40 rows.
    progress->setRange(0, m_assets->DataSet()->RecordCount());
    progress->setValue(0);
    progress->show();
    // The guard hides the bar on every way out of this function, an escaping exception included.
    const auto hide = qScopeGuard([progress] { progress->hide(); });
    try {
        ImportAssetRows(*m_assets, [progress](int row) { progress->setValue(row); });
    } catch (const EConvertError &error) {
        // a row the clerk changed in the preview into something the editor refuses
        ShowWarning(QStringLiteral("\r\n") + error.Message());
        Abort();
    }
    ShowInformation(QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"));
    accept();
}
