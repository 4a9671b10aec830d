/*
 * Builds the table window from its generated form, copies the form's widgets into the protected
 * members subclasses use, and gives the grid a data model owned by the window. Subclasses then
 * place their own panels around the grid with the three Add methods; AddBesideGrid moves the grid
 * into a splitter, and AddBelowGrid copes with that by looking for the grid's outermost holder.
 */
#include "tbl_frm.h"

#include "data/dataset_model.h"
#include "grid/rovo_db_grid.h"
#include "ui_tbl_frm.h"

#include <QProgressBar>
#include <QSplitter>

TTblFrm::TTblFrm(QWidget *parent) : TWinFrm(parent), ui(std::make_unique<Ui::TblFrm>())
{
    SetupUi(*ui);
    Image1 = ui->Image1;
    LblTitle1 = ui->LblTitle1;
    DBGrid1 = ui->DBGrid1;
    StatusPanel1 = ui->StatusPanel1;
    ProgressBar1 = ui->ProgressBar1;
    // Parented to the window, so the model lives exactly as long as the window does.
    DataSource1 = new TDataSetModel(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1->SetDataSource(DataSource1);

    StyleTitleBand(Image1, LblTitle1);
    ProgressBar1->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TTblFrm::~TTblFrm() = default;

void TTblFrm::AddTopPanel(QWidget *panel)
{
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Inserting at the grid's own index pushes the grid down, so each panel lands directly above
    // the grid; a second panel goes between the first one and the grid.
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(DBGrid1), panel);
}

void TTblFrm::AddBelowGrid(QWidget *panel)
{
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // after the grid, or after the splitter that holds it
    QWidget *gridPlace = DBGrid1;
    // Climbs from the grid to the widget that sits directly in this window, which is the splitter
    // once AddBesideGrid has run; the loop also stops at a widget that has no parent at all.
    while (gridPlace->parentWidget() != this && gridPlace->parentWidget())
        gridPlace = gridPlace->parentWidget();
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(gridPlace) + 1, panel);
}

void TTblFrm::AddBesideGrid(QWidget *panel)
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("GridSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // replaceWidget hands back the layout item that held the grid; deleting it frees only that
    // item, not the grid, which the splitter takes next.
    delete ui->verticalLayout->replaceWidget(DBGrid1, splitter); // the grid's old place in the layout
    ui->verticalLayout->setStretchFactor(splitter, 1);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(panel);
    // the panel starts with two fifths of the width, and keeps them as the window grows
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The splitter scales the sizes to the space it has, so only the 3:2 ratio counts: for a
    // window 1000 wide, 3000 and 2000 become about 600 and 400.
    splitter->setSizes({3 * width(), 2 * width()});
}

void TTblFrm::PopupGridMenu(QWidget *sender)
{
    DBGrid1->PopupButtonClick(sender);
}
