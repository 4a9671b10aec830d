#pragma once
// The program's help window: the compiled help pages with their contents, index and full-text search. The
// desktop's handler of the help set's addresses (qthelp://…) opens it, so every window's F1 lands here.

#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class QHelpEngine;
class QHelpEngineCore;
class QTabWidget;

// Shows the pages of a help engine, images and style sheets included.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    THelpBrowser(QHelpEngineCore *engine, QWidget *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    // Addresses outside the help set go to the desktop's browser or mail program.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QHelpEngineCore *m_engine;
};

class THelpFrm : public QMainWindow
{
    Q_OBJECT

public:
    // collectionFile: the compiled collection; a copy is used when its folder is not writable (an installed
    // program), as the search index is kept beside it.
    explicit THelpFrm(const QString &collectionFile, QWidget *parent = nullptr);
    ~THelpFrm() override;

    // Whether the collection could be opened; without it every topic shows a page saying so.
    bool IsValid() const { return m_valid; }
    // Whether the help set holds the topic's page.
    bool HasTopic(const QString &topic) const;
    // Shows the topic's page; a topic without a page shows the start page and says so in the status bar.
    void ShowTopic(const QString &topic);
    void ShowPage(const QUrl &url);
    QUrl CurrentPage() const;
    QString StatusText() const;

private:
    QHelpEngine *m_engine;
    THelpBrowser *m_browser;
    QTabWidget *m_tabs;
    bool m_valid = false;
    bool m_searchReady = false;
};

// Answers the help set's addresses opened through the desktop with the program's one help window, made
// at the first request and raised at every other.
class THelpDesk : public QObject
{
    Q_OBJECT

public:
    explicit THelpDesk(QObject *parent = nullptr);
    ~THelpDesk() override;

    THelpFrm *Window() const { return m_window; }

public Q_SLOTS:
    void ShowPage(const QUrl &url);

private:
    QPointer<THelpFrm> m_window;
};
