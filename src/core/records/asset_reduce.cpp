// The reduction actions and "变更" of the asset manager.

#include "asset_reducer.h"
#include "assets/asset_changes.h"
#include "assets/asset_set.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/optimistic_write.h"
#include "reports/rep_set.h"
#include "support/errors.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

// Shows the reduction dialog for the current asset until a reduction is saved, the dialog is
// cancelled, or an error ends it. Each OK sets the reduced flag and the five reduction fields,
// writes them through SaveReduce and posts the row.
void TAssetManager::ReduceClick(const TReducerFactory &makeDialog, const TReportPrinter &print)
{
    if (CheckEmpty())
        return;
    CurrentOperator().CheckRight(Right::AssetReduce, true);
    const std::unique_ptr<TAssetReducer> dialog = makeDialog();
    dialog->SetAssetTexts(NameFld()->AsString(), PartNoFld()->AsString(), FactoryFld()->AsString(),
                          BuildDateFld()->AsString());
    dialog->SetCancelClick([this] { UndoReduce(); });
    dialog->SetPrintClick([this, print] { PrintReduceClick(print); });
    // Reduced=1 marks a reduced asset; only then is undo enabled and the stored values shown.
    const bool reduced = ReducedFld()->AsInteger() == 1;
    dialog->SetUndoEnabled(reduced);
    if (reduced)
        dialog->SetReduction({ReduceDateFld()->AsDateTime(), ReduceWayFld()->AsString(),
                              ReduceHandmanFld()->AsString(), ReduceCheckmanFld()->AsString(),
                              ReduceNoteFld()->AsString()});

    TDataSet *ds = DataSet();
    // Each pass reads the dialog's values again; looping back shows the dialog with what was
    // typed.
    while (dialog->Execute()) {
        const TReduceData data = dialog->Reduction();
        try {
            // The row enters edit state before any field is set, and every catch below cancels it,
            // so no half-written values stay in the cache.
            ds->Edit();
            ReducedFld()->SetAsInteger(1);
            // the day only: a reduction confirmed in the afternoon is stored at midnight
            ReduceDateFld()->SetAsDateTime(
                data.ReduceDate.isValid() ? CalendarDateTime(data.ReduceDate.date()) : QDateTime());
            ReduceWayFld()->SetAsString(data.ReduceWay);
            ReduceHandmanFld()->SetAsString(data.ReduceHandman);
            ReduceCheckmanFld()->SetAsString(data.ReduceSanctionman);
            ReduceNoteFld()->SetAsString(data.ReduceNote);
            SaveReduce();
            ds->Post();
            // Other views are notified only after the row was posted.
            NotifyAssetsChanged({IdFld()->AsInteger()});
            return;
        } catch (const EAbort &) {
            ds->Cancel();
            throw;
        } catch (const ERowGone &error) {
            // no input brings a deleted asset back: the dialog closes
            ds->Cancel();
            ShowInfo(error.Message());
            return;
        } catch (const EConflict &error) {
            // the dialog comes back with what was typed; the row may show what is stored now
            ds->Cancel();
            // If the user agrees to reload and the current row can no longer be read, the asset is
            // gone and the dialog ends; otherwise the loop shows it again.
            if (AskReloadAfterConflict(error.Message()) && !ReloadCurrent()) {
                ShowInfo(TDatabase::RowGoneMessage);
                return;
            }
        } catch (const Exception &error) {
            // Any other application error is shown, and the dialog comes back for another try.
            ds->Cancel();
            ShowInfo(error.Message());
        } catch (...) {
            ds->Cancel();
            throw;
        }
    }
}

// The dialog's undo clears the flag and the five reduction fields, then saves, posts and notifies.
// An error cancels the edit and passes on.
void TAssetManager::UndoReduce()
{
    TDataSet *ds = DataSet();
    ds->Edit();
    try {
        ReducedFld()->SetAsInteger(0);
        for (TField *field :
             {ReduceDateFld(), ReduceWayFld(), ReduceHandmanFld(), ReduceCheckmanFld(), ReduceNoteFld()})
            field->Clear();
        SaveReduce();
    } catch (...) {
        ds->Cancel();
        throw;
    }
    ds->Post();
    NotifyAssetsChanged({IdFld()->AsInteger()});
}

void TAssetManager::PrintReduceClick(const TReportPrinter &print)
{
    // An empty print handler makes the print button do nothing.
    if (print)
        print({DataSet()}, ReportGroup::AssetReduction);
}

void TAssetManager::MovesClick(const std::function<void(int assetId)> &open)
{
    // a ledger without an asset would store records that belong to none
    if (CheckEmpty())
        return;
    // open receives the current asset's Id.
    open(IdFld()->AsInteger());
}
