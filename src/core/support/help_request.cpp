/*
 * Maps window names to help topics, topics to qthelp addresses and addresses back to topics, and
 * opens pages and shipped files through the interaction layer. For a non-empty topic, HelpPageUrl
 * and HelpTopicOfUrl undo each other: the topic is what lies between "/doc/" and ".htm".
 */
#include "help_request.h"

#include "app_paths.h"
#include "interaction.h"

#include <QDir>

namespace {

const QString HelpPageSuffix = QStringLiteral(".htm");

} // namespace

QString HelpTopicOf(const QString &componentName)
{
    // A name of three or fewer characters gives an empty topic, which HelpPageUrl turns into the
    // start page.
    return componentName.size() > 3 ? componentName.chopped(3) : QString();
}

QUrl HelpPageUrl(const QString &topic)
{
    QUrl url;
    url.setScheme(HelpUrlScheme);
    url.setHost(HelpNamespace);
    url.setPath(
        QStringLiteral("/%1/%2%3").arg(HelpFolder, topic.isEmpty() ? HelpStartTopic : topic, HelpPageSuffix));
    return url;
}

QString HelpTopicOfUrl(const QUrl &url)
{
    const QString prefix = QStringLiteral("/%1/").arg(HelpFolder);
    const QString path = url.path();
    // The host is compared ignoring case; the scheme and the path's prefix and suffix must match
    // exactly.
    if (url.scheme() != HelpUrlScheme || url.host().compare(HelpNamespace, Qt::CaseInsensitive) != 0 ||
        !path.startsWith(prefix) || !path.endsWith(HelpPageSuffix))
        return {};
    // For "/doc/AssetEditor.htm" the prefix is 5 characters, the suffix 4 and the path 20, so
    // mid(5, 11) gives "AssetEditor".
    return path.mid(prefix.size(), path.size() - prefix.size() - HelpPageSuffix.size());
}

QString HelpCollectionFile()
{
    return QDir(AppPaths::DataDir()).filePath(QStringLiteral("help/lanshi.qhc"));
}

void ShowHelpTopic(const QString &topic)
{
    // The program's help window is the desktop's handler of these addresses; a failure is not reported.
    Interaction().OpenDocument(HelpPageUrl(topic).toString());
}

QStringList DailyTips()
{
    return {
        QStringLiteral("在所有录入和编辑界面中,敲回车可将焦点移到下一个框内"),
        QStringLiteral("在所有录入和编辑界面中,“Ctrl+回车”相当于按“确定”按纽"),
        QStringLiteral("在所有模式窗体中,按ESC键相当于按“取消”按纽退出该窗体"),
        QStringLiteral("双击列表中的某记录可自动弹出相应的编辑界面或其详情界面"),
        QStringLiteral("所有打印都是可以自定义的，请点开“打印设计”来操作"),
        QStringLiteral("数据都可以选择特定列来导出到文本文件、Excel、网页和CSV文件格式"),
        QStringLiteral("在所有窗体上按F1键可打开相应的帮助"),
    };
}

void OpenProgramFile(const QString &fileName)
{
    // The file name is taken relative to the data folder.
    Interaction().OpenDocument(QDir(AppPaths::DataDir()).filePath(fileName));
}
