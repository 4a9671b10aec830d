#pragma once
// What a window test starts from: a fresh database, the scripted interaction with its clock at 7 March 2008,
// 9:30, and the system administrator logged in (logged out again at the end).

#include "scripted_interaction.h"
#include "test_database.h"

struct TWindowSession
{
    TTestDatabase db;
    TScriptedScope scripted;

    TWindowSession();
    ~TWindowSession();
};
