#include "text_collation.h"

#include <QCollator>
#include <QLocale>

const QCollator &ChineseCollator()
{
    // one per thread: a list read in another thread is sorted there by its connection
    static thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(false);
        c.compare(u"a", u"b"); // made ready here, not on a first use from a const reference
        return c;
    }();
    return collator;
}

int CompareText(QStringView a, QStringView b)
{
    return ChineseCollator().compare(a, b);
}

bool SameTextIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}
