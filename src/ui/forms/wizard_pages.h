#pragma once
// The pages of a wizard kept in a tab widget: only the current page's tab can be seen, so the user moves
// between pages with the wizard's buttons alone.

class QTabWidget;

// Shows the page and hides the tabs of the others.
void ShowWizardPage(QTabWidget *pages, int page);
