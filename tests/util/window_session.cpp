/*
 * Pins the scripted clock and logs in operator sa; db and scripted, as members, are already built
 * before this body runs.
 */
#include "window_session.h"

#include "users/operator.h"

TWindowSession::TWindowSession()
{
    scripted->FixedNow = QDateTime(QDate(2008, 3, 7), QTime(9, 30));
    CurrentOperator().Clear();
    CurrentOperator().LoadOperator(QStringLiteral("sa"));
}

TWindowSession::~TWindowSession()
{
    CurrentOperator().Clear();
}
