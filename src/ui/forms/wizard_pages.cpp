#include "wizard_pages.h"

#include <QTabWidget>

void ShowWizardPage(QTabWidget *pages, int page)
{
    // the page comes first, so that hiding the others never leaves the tabs without a current one
    pages->setTabVisible(page, true);
    pages->setCurrentIndex(page);
    for (int i = 0; i < pages->count(); ++i)
        if (i != page)
            pages->setTabVisible(i, false);
}
