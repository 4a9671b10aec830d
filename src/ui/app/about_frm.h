#pragma once
// The about box: the product, its version and code, where to get help, where it is installed and which
// database it uses, and the libraries it ships with.

#include "forms/a_frm.h"

#include <memory>

namespace Ui {
class TaboutFrm;
}

class TaboutFrm : public TaFrm
{
    Q_OBJECT

public:
    explicit TaboutFrm(QWidget *parent = nullptr);
    ~TaboutFrm() override;

private:
    // A caption's link: mail to an address with a subject, a web address, or the program's folder.
    void OpenLink(const QString &link);
    // The company information, to look at only.
    void UserInfoClick();

    std::unique_ptr<Ui::TaboutFrm> ui;
};
