/*
 * Shows compiled help in a window of its own and routes help addresses to it. THelpDesk registers
 * as the desktop's handler of the help scheme and builds one THelpFrm lazily. The frame opens the
 * collection, from a cache copy when its folder is read-only, and lays out contents, a filtered
 * index and full-text search beside a THelpBrowser. The browser reads help-scheme resources from
 * the engine and passes other schemes to the desktop. ShowPage and ShowTopic decide whether a URL
 * names a page that exists, and otherwise fall back to the start page with a status message.
 */
#include "help_frm.h"

#include "app/globals.h"
#include "support/action.h"
#include "support/help_request.h"
#include "support/interaction.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The collection to open: the shipped one where its folder can take the search index, otherwise a copy of
// the whole help folder in the user's cache, renewed when the shipped one changes.
QString WritableCollection(const QString &shipped)
{
    // A missing collection is returned unchanged, so the constructor's existence check marks the
    // window invalid.
    const QFileInfo info(shipped);
    if (!info.exists() || QFileInfo(info.absolutePath()).isWritable())
        return shipped;
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                     QStringLiteral("/help"));
    // If the cache folder cannot be made, the shipped collection is used as it is.
    if (!QDir().mkpath(cache.path()))
        return shipped;
    const QDir source(info.absolutePath());
    // Only plain files of the help folder are copied, not subfolders. A file is skipped when its
    // copy is at least as new and of the same size, so an unchanged help set is copied once, on
    // the first start.
    for (const QFileInfo &file : source.entryInfoList(QDir::Files)) {
        const QString copy = cache.filePath(file.fileName());
        const QFileInfo copied(copy);
        if (copied.exists() && copied.lastModified() >= file.lastModified() && copied.size() == file.size())
            continue;
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(copy);
        // Any failed copy abandons the cache and falls back to the shipped collection; copies
        // already made stay in place.
        if (!QFile::copy(file.absoluteFilePath(), copy))
            return shipped;
        // The copy is made owner-writable so a later renewal's remove can succeed even when the
        // shipped file was read-only.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther);
    }
    // The cached collection keeps the shipped file's name.
    return cache.filePath(info.fileName());
}

QString MissingHelpPage(const QString &collection)
{
    // The path is escaped because it is inserted into HTML.
    return QStringLiteral("<h2>帮助文件不可用</h2><p>找不到或无法打开帮助文件 %1。请重新安装本程序。</p>")
        .arg(QDir::toNativeSeparators(collection).toHtmlEscaped());
}

} // namespace

THelpBrowser::THelpBrowser(QHelpEngineCore *engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine)
{
    setOpenLinks(true);
    // Links are followed inside the browser; doSetSource alone decides what goes to the desktop.
    setOpenExternalLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    // Pages, images and style sheets of the help set come from the engine's data. Any other
    // resource loads the ordinary way.
    if (name.scheme() == HelpUrlScheme)
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // Relative links have no scheme and stay in the browser. An outside address is opened through
    // RunAction, which reports any failure, and the shown page does not change.
    if (!name.scheme().isEmpty() && name.scheme() != HelpUrlScheme) {
        RunAction([&name] { Interaction().OpenDocument(name.toString()); });
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

THelpFrm::THelpFrm(const QString &collectionFile, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppTitle + QStringLiteral(" 帮助"));
    resize(960, 680);

    // The engine is the window's child, and WA_DeleteOnClose deletes the window when it is closed,
    // so both go together.
    m_engine = new QHelpEngine(WritableCollection(collectionFile), this);
    // All three must hold: the shipped file exists, setupData succeeds and the program's namespace
    // is registered. The shipped path is tested, not the cache copy WritableCollection may return.
    m_valid = QFileInfo::exists(collectionFile) && m_engine->setupData() &&
              m_engine->registeredDocumentations().contains(HelpNamespace);

    m_browser = new THelpBrowser(m_engine, this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser1"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("HelpTabs1"));
    QHelpContentWidget *contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents1"));
    // The contents are tab 0, which ShowTopic brings back to the front for a missing topic.
    m_tabs->addTab(contents, QStringLiteral("目录"));

    auto *indexPage = new QWidget(m_tabs);
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto *lookFor = new QLineEdit(indexPage);
    lookFor->setObjectName(QStringLiteral("edtIndexFilter1"));
    lookFor->setPlaceholderText(QStringLiteral("键入要查找的关键字"));
    QHelpIndexWidget *index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex1"));
    indexLayout->addWidget(lookFor);
    indexLayout->addWidget(index);
    m_tabs->addTab(indexPage, QStringLiteral("索引"));

    auto *searchPage = new QWidget(m_tabs);
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    QHelpSearchEngine *search = m_engine->searchEngine();
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    m_tabs->addTab(searchPage, QStringLiteral("搜索"));

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});
    setCentralWidget(splitter);

    QToolBar *bar = addToolBar(QStringLiteral("导航"));
    bar->setObjectName(QStringLiteral("HelpToolBar1"));
    bar->setMovable(false);
    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("后退"),
                                   m_browser, &QTextBrowser::backward);
    QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("前进"),
                                      m_browser, &QTextBrowser::forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("目录"), this,
                   [this] { ShowTopic(HelpStartTopic); });
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    statusBar()->setObjectName(QStringLiteral("HelpStatus1"));

    connect(contents, &QHelpContentWidget::linkActivated, this, &THelpFrm::ShowPage);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &document, const QString &) { ShowPage(document.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &documents, const QString &) {
                if (!documents.isEmpty())
                    ShowPage(documents.first().url);
            });
    // Typing filters the index, and Enter opens the current entry.
    connect(lookFor, &QLineEdit::textChanged, index,
            [index](const QString &text) { index->filterIndices(text); });
    connect(lookFor, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    // The query widget's search signal carries no text, so the lambda reads the input from the
    // widget.
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, search,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &THelpFrm::ShowPage);
    // The full-text index is built once, in the background, when the search is first wanted.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, searchPage, search](int) {
        // m_searchReady is set before scheduling, so later tab switches never start a second
        // build. An invalid collection never builds an index.
        if (m_valid && !m_searchReady && m_tabs->currentWidget() == searchPage) {
            m_searchReady = true;
            search->scheduleIndexDocumentation();
        }
    });
    // Each page change, back and forward included, selects the page's entry in the contents when
    // it has one.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this, contents](const QUrl &url) {
        const QModelIndex item = contents->indexOf(url);
        if (item.isValid())
            contents->setCurrentIndex(item);
    });
}

THelpFrm::~THelpFrm() = default;

// An invalid collection or an empty topic answers false without asking the engine.
bool THelpFrm::HasTopic(const QString &topic) const
{
    // findFile answers for any name in a folder of the help set; only the page's data tells it is there.
    return m_valid && !topic.isEmpty() && !m_engine->fileData(HelpPageUrl(topic)).isEmpty();
}

void THelpFrm::ShowTopic(const QString &topic)
{
    if (!m_valid) {
        m_browser->setHtml(MissingHelpPage(m_engine->collectionFile()));
        statusBar()->showMessage(QStringLiteral("帮助文件不可用"));
        return;
    }
    if (HasTopic(topic)) {
        statusBar()->clearMessage();
        m_browser->setSource(HelpPageUrl(topic));
        return;
    }
    // The contents tab comes to the front together with the start page.
    m_tabs->setCurrentIndex(0);
    m_browser->setSource(HelpPageUrl(HelpStartTopic));
    statusBar()->showMessage(QStringLiteral("没有主题“%1”的帮助页，显示的是帮助目录。").arg(topic));
}

void THelpFrm::ShowPage(const QUrl &url)
{
    const QString topic = HelpTopicOfUrl(url);
    // A topic URL without a fragment always goes through ShowTopic for its checks and status text.
    // With a fragment it does so only when the page is missing. Thus "topic#part" on an existing
    // page keeps its anchor, while on a missing page it falls back to the start page.
    if (!topic.isEmpty() && (!url.hasFragment() || !HasTopic(topic))) {
        ShowTopic(topic);
        return;
    }
    // A place inside a page, or a file of the help set outside the topic folder.
    statusBar()->clearMessage();
    m_browser->setSource(url);
}

QUrl THelpFrm::CurrentPage() const
{
    return m_browser->source();
}

QString THelpFrm::StatusText() const
{
    return statusBar()->currentMessage();
}

THelpDesk::THelpDesk(QObject *parent) : QObject(parent)
{
    // Qt invokes the handler by method name, so ShowPage must stay a slot taking a QUrl.
    QDesktopServices::setUrlHandler(HelpUrlScheme, this, "ShowPage");
}

THelpDesk::~THelpDesk()
{
    // The handler is removed first, so the desktop no longer reaches this object. The window has
    // no parent and is deleted here; if the user already closed it, the QPointer is null and
    // nothing is deleted.
    QDesktopServices::unsetUrlHandler(HelpUrlScheme);
    delete m_window;
}

void THelpDesk::ShowPage(const QUrl &url)
{
    // A window the user closed has deleted itself and the QPointer is null, so the next request
    // builds a new one.
    if (!m_window)
        m_window = new THelpFrm(HelpCollectionFile());
    m_window->ShowPage(url);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
