#pragma once
// One link of the tools menu in memory: a web address, or a document or program file, and how it is opened.
// The rules of its editor (the kind a stored link shows, the checks on OK) live here too.

#include <QString>
#include <QStringList>

// What opening a link takes: a program to start with its arguments, or else a file or address to open with
// the desktop (nothing at all when both are empty).
struct TLinkLaunch
{
    QString Program;
    QStringList Arguments;
    QString Document;
};

class TLink
{
public:
    // The file of a web link; the address is in lpParameters. Compared exactly, letter case included.
    static inline const QString WebLinkFile = QStringLiteral("IEXPLORE.EXE");
    // What the editor's address box holds for a new link.
    static inline const QString DefaultAddress = QStringLiteral("http://");

    int Id = -1; // -1: not stored yet
    int GroupId = 0;
    QString Title;
    QString lpFile;
    QString lpParameters;
    QString Note;

    bool IsWebLink() const { return lpFile == WebLinkFile; }

    // Runs "select * from link where Id=:Id"; with exactly one row copies its six columns and returns true,
    // otherwise leaves the object as it was and returns false.
    bool Load(int id);
    // Inserts the link; the database numbers it (Id is not read back).
    void Insert() const;
    // Updates the row of Id. Throws ERowGone when no row has it any more.
    void Update() const;
    // Deletes the row of Id; a row already gone is no error.
    void Delete() const;

    // How the link opens (see Run).
    TLinkLaunch Launch() const;
    // Opens the link: a web link's address in the desktop's browser, a program started with its parameters
    // as arguments, any other file opened with the desktop's program for it. The desktop's own failure to
    // open it is not reported.
    void Run() const;
};

// Whether lpFile names a program to start rather than a document: an executable file, or a bare program
// name found on the PATH.
bool IsProgramFile(const QString &file);

enum class TLinkKind
{
    Web,
    File
};

// The problems of the editor's input, in the order they are shown: an empty title; a web link without an
// address; a document or program without a file, or with a file that does not exist.
QStringList LinkProblems(const QString &title, TLinkKind kind, const QString &address, const QString &file);
// The one box that lists the problems: caption "提示", "请按以下提示完成各项内容:\t\r", each problem after
// "\r", then ".".
void ShowLinkProblems(const QStringList &problems);
// The box with caption "提示", the text as it is and the single button OK, as the tools windows show it.
void ShowLinkHint(const QString &text);
