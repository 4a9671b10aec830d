#include "link.h"

#include "data/database.h"
#include "data/record_set.h"
#include "interaction.h"
#include "messages.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString LinkHintCaption = QStringLiteral("提示");

TDBParameters LinkParams(const TLink &link)
{
    return {DBParam(QStringLiteral("GroupId"), link.GroupId), TextParam(QStringLiteral("Title"), link.Title),
            TextParam(QStringLiteral("lpFile"), link.lpFile),
            TextParam(QStringLiteral("lpParameters"), link.lpParameters),
            TextParam(QStringLiteral("Note"), link.Note)};
}

// An address the browser is given: one typed without its scheme ("www.example.com") is read as the
// browser reads what is typed into its address bar.
QString LinkAddressForBrowser(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return address;
    return QUrl::fromUserInput(address).toString();
}

} // namespace

bool TLink::Load(int id)
{
    TRecordSet &scratch = GlobalRecordSet();
    const int count =
        scratch.Query(QStringLiteral("select * from link where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    bool loaded = false;
    if (count == 1) {
        TDataSet *data = scratch.DataSet();
        data->First();
        Id = data->FieldByName(QStringLiteral("Id"))->AsInteger();
        GroupId = data->FieldByName(QStringLiteral("GroupId"))->AsInteger();
        Title = data->FieldByName(QStringLiteral("Title"))->AsString();
        lpFile = data->FieldByName(QStringLiteral("lpFile"))->AsString();
        lpParameters = data->FieldByName(QStringLiteral("lpParameters"))->AsString();
        Note = data->FieldByName(QStringLiteral("Note"))->AsString();
        loaded = true;
    }
    scratch.DataSet()->Close();
    return loaded;
}

void TLink::Insert() const
{
    GlobalDatabase().Execute(QStringLiteral("insert into link(GroupId,Title,lpFile,lpParameters,[Note])"
                                            "values(:GroupId,:Title,:lpFile,:lpParameters,:Note)"),
                             LinkParams(*this));
}

void TLink::Update() const
{
    GlobalDatabase().ExecOneRow(QStringLiteral("update link set GroupId=:GroupId,Title=:Title,lpFile=:lpFile,"
                                               "lpParameters=:lpParameters,[Note]=:Note where Id=:Id"),
                                LinkParams(*this) << DBParam(QStringLiteral("Id"), Id));
}

void TLink::Delete() const
{
    GlobalDatabase().Execute(QStringLiteral("delete from link where Id=:Id"),
                             {DBParam(QStringLiteral("Id"), Id)});
}

TLinkLaunch TLink::Launch() const
{
    TLinkLaunch launch;
    if (IsWebLink()) {
        // the stored program name only marks a web link: the desktop's browser opens the address
        const QString address = lpParameters.trimmed();
        if (!address.isEmpty())
            launch.Document = LinkAddressForBrowser(address);
        return launch;
    }
    if (lpFile.trimmed().isEmpty())
        return launch;
    if (!IsProgramFile(lpFile)) {
        // a document is opened as it is: the desktop's open takes no arguments
        launch.Document = lpFile;
        return launch;
    }
    launch.Program = lpFile;
    // A link made as a web link and switched to a file keeps the address box's "http://" in its parameters
    // unless the person cleared it: that is the editor's default, not an argument anyone meant to give.
    if (lpParameters.trimmed().compare(DefaultAddress, Qt::CaseInsensitive) != 0)
        launch.Arguments = QProcess::splitCommand(lpParameters);
    return launch;
}

void TLink::Run() const
{
    const TLinkLaunch launch = Launch();
    if (!launch.Program.isEmpty())
        Interaction().StartProgram(launch.Program, launch.Arguments);
    else if (!launch.Document.isEmpty())
        Interaction().OpenDocument(launch.Document);
}

bool IsProgramFile(const QString &file)
{
    const QFileInfo info(file);
    if (info.isFile())
        return info.isExecutable();
    // "notepad.exe" or "gedit" without a folder: the system looks for it on the PATH
    const bool bareName = !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'));
    return bareName && !QStandardPaths::findExecutable(file).isEmpty();
}

QStringList LinkProblems(const QString &title, TLinkKind kind, const QString &address, const QString &file)
{
    QStringList problems;
    if (title.isEmpty())
        problems << QStringLiteral("\"标题\" 不能为空");
    if (kind == TLinkKind::Web) {
        // only emptiness is tested: an address without "http://" is taken as it is
        if (address.isEmpty())
            problems << QStringLiteral("\"网址\" 不能为空且应以 \"http://\" 开头");
    } else if (file.isEmpty()) {
        problems << QStringLiteral("\"文件地址\" 不能为空");
    } else if (!QFileInfo::exists(file)) {
        problems << QStringLiteral("文件 %1 不存在").arg(file);
    }
    return problems;
}

void ShowLinkProblems(const QStringList &problems)
{
    QString text = QStringLiteral("请按以下提示完成各项内容:\t\r");
    for (const QString &problem : problems)
        text += QLatin1Char('\r') + problem;
    ShowLinkHint(text + QLatin1Char('.'));
}

void ShowLinkHint(const QString &text)
{
    ShowMessage(TMsgKind::Information, LinkHintCaption, text);
}
