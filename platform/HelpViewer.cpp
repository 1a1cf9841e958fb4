/*
 * Shows the help file in a window that pairs a contents tree and a filterable keyword index with a
 * browser for the topic pages. HelpViewer reads the file once in its constructor and keeps either
 * the file or the reason it cannot be used. Every command first checks this through hasHelp, then
 * creates the single HelpWindow on first use and drives it. Topics travel as topic:N URLs: the
 * tree, the index, links and the toolbar all end in setSource on the browser, TopicBrowser renders
 * the page, and sourceChanged marks the matching tree item.
 */
#include "HelpViewer.h"

#include "Errors.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

namespace kb {

namespace {

// Item data role that holds a topic's context number; 0 or no value marks a book, or a keyword
// with several topics.
constexpr int topicRole = Qt::UserRole;

QUrl topicUrl(int contextNumber)
{
    // Example: 20 becomes topic:20, which topicNumber reads back as 20.
    return QUrl(QStringLiteral("topic:%1").arg(contextNumber));
}

int topicNumber(const QUrl &url)
{
    // Any other scheme, or an empty URL, gives 0, and no topic has number 0, so such URLs find
    // nothing.
    return url.scheme() == u"topic" ? url.path().toInt() : 0;
}

// Serves the topics of the help file as pages, so that links, anchors and the history of the
// browser work as they do for documents.
class TopicBrowser : public QTextBrowser
{
public:
    TopicBrowser(const HelpFile &file, QWidget *parent) : QTextBrowser(parent), m_file(file)
    {
        document()->setDefaultStyleSheet(QStringLiteral(
            "h1 { font-size: x-large; color: #1f4e79; }"
            "h2 { font-size: large; color: #1f4e79; }"
            "table { border-collapse: collapse; margin-top: 4px; margin-bottom: 4px; }"
            "th { background-color: #dde7f0; text-align: left; }"
            "td, th { border: 1px solid #b8c4d0; padding: 3px; }"));
    }

    QVariant loadResource(int, const QUrl &name) override
    {
        // Every resource the browser asks for comes through here; a name that is no known topic
        // loads nothing.
        const HelpTopic *topic = m_file.topic(topicNumber(name));
        if (!topic)
            return {};
        // The title becomes the heading, escaped as plain text; the body goes in as the HTML it
        // is.
        return QStringLiteral("<h1>%1</h1>%2").arg(topic->title.toHtmlEscaped(), topic->html);
    }

private:
    // This is a reference, so the HelpFile must outlive the browser; HelpViewer declares m_file
    // before m_window, so the window is destroyed first.
    const HelpFile &m_file;
};

} // namespace

class HelpWindow : public QWidget
{
public:
    explicit HelpWindow(const HelpFile &file);

    void showTopic(int contextNumber);
    void showContentsTab();
    void showIndexFilteredTo(const QString &word);
    // An empty source has no topic scheme, so this is 0 before the first page is shown.
    int currentTopic() const { return topicNumber(m_browser->source()); }
    void present();

private:
    QToolBar *createToolBar();
    QWidget *createContentsTab();
    QWidget *createIndexTab();
    void addContents(const std::vector<HelpContentsNode> &nodes, QTreeWidgetItem *parent);
    void addIndexEntry(const HelpIndexEntry &entry);
    void filterIndex(const QString &text);
    void openIndexItem(QTreeWidgetItem *item);
    void followLink(const QUrl &url);
    void markInContents(const QUrl &url);

    const HelpFile &m_file;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_contents = nullptr;
    QLineEdit *m_filter = nullptr;
    QTreeWidget *m_index = nullptr;
    QLabel *m_noMatch = nullptr;
    QTextBrowser *m_browser = nullptr;
    // The tree item of each topic in the contents, used to mark the page on display.
    std::map<int, QTreeWidgetItem *> m_contentsItems;
};

HelpWindow::HelpWindow(const HelpFile &file) : m_file(file)
{
    setWindowTitle(QStringLiteral("Vuno Kassenbuch - Hilfe"));
    resize(820, 600);

    m_browser = new TopicBrowser(file, this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // With link opening off, every click goes to followLink, which follows only links to existing
    // topics.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // Every change of source, whether from a click, the history or showTopic, selects the matching
    // contents entry.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::markInContents);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    m_tabs->addTab(createContentsTab(), QStringLiteral("Inhalt"));
    m_tabs->addTab(createIndexTab(), QStringLiteral("Index"));

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 560});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createToolBar());
    layout->addWidget(splitter);

    auto *hide = new QAction(this);
    hide->setShortcut(QKeySequence(Qt::Key_Escape));
    // The window is never set to delete itself on close, so close only hides it and HelpViewer can
    // show it again.
    connect(hide, &QAction::triggered, this, &QWidget::close);
    addAction(hide);
}

QToolBar *HelpWindow::createToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *back = toolBar->addAction(QStringLiteral("Zurück"), m_browser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // Both start disabled, because the browser signals only when history becomes available.
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction *forward = toolBar->addAction(QStringLiteral("Vorwärts"), m_browser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    toolBar->addAction(QStringLiteral("Übersicht"), this, [this] {
        showContentsTab();
        showTopic(m_file.contentsTopic());
    });
    return toolBar;
}

QWidget *HelpWindow::createContentsTab()
{
    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderHidden(true);
    addContents(m_file.contents(), nullptr);
    m_contents->expandAll();
    connect(m_contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Books carry 0 and only group, so selecting one leaves the page as it is.
        if (item && item->data(0, topicRole).toInt() > 0)
            showTopic(item->data(0, topicRole).toInt());
    });
    return m_contents;
}

void HelpWindow::addContents(const std::vector<HelpContentsNode> &nodes, QTreeWidgetItem *parent)
{
    for (const HelpContentsNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
        item->setText(0, node.title);
        item->setData(0, topicRole, node.contextNumber);
        // Only topics go into the map, since books have no page to mark.
        if (node.contextNumber > 0)
            m_contentsItems.emplace(node.contextNumber, item);
        addContents(node.children, item);
    }
}

QWidget *HelpWindow::createIndexTab()
{
    auto *tab = new QWidget(this);
    m_filter = new QLineEdit(tab);
    m_filter->setObjectName(QStringLiteral("helpIndexFilter"));
    m_index = new QTreeWidget(tab);
    m_index->setObjectName(QStringLiteral("helpIndex"));
    m_index->setHeaderHidden(true);
    m_noMatch = new QLabel(QStringLiteral("Kein passender Eintrag."), tab);
    m_noMatch->setObjectName(QStringLiteral("helpNoMatch"));
    m_noMatch->hide();
    auto *open = new QPushButton(QStringLiteral("Anzeigen"), tab);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Suchwort:"), tab));
    search->addWidget(m_filter);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(search);
    layout->addWidget(m_noMatch);
    layout->addWidget(m_index);
    layout->addWidget(open);

    for (const HelpIndexEntry &entry : m_file.index())
        addIndexEntry(entry);

    connect(m_filter, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    // Return, the button, a click and an activation all open the item the same way.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] { openIndexItem(m_index->currentItem()); });
    connect(open, &QPushButton::clicked, this, [this] { openIndexItem(m_index->currentItem()); });
    connect(m_index, &QTreeWidget::itemClicked, this, &HelpWindow::openIndexItem);
    connect(m_index, &QTreeWidget::itemActivated, this, &HelpWindow::openIndexItem);
    return tab;
}

// A keyword of one topic leads straight to it; one of several topics lists their titles below it.
void HelpWindow::addIndexEntry(const HelpIndexEntry &entry)
{
    auto *item = new QTreeWidgetItem(m_index, {entry.keyword});
    if (entry.topics.size() == 1) {
        item->setData(0, topicRole, entry.topics.first());
        return;
    }
    for (int number : entry.topics) {
        // Every number in the index comes from a topic that was read, so topic() here does not
        // return nullptr.
        auto *choice = new QTreeWidgetItem(item, {m_file.topic(number)->title});
        choice->setData(0, topicRole, number);
    }
}

void HelpWindow::filterIndex(const QString &text)
{
    QTreeWidgetItem *first = nullptr;
    for (int row = 0; row < m_index->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_index->topLevelItem(row);
        // A match is a case-insensitive substring anywhere in the keyword, which is looser than
        // the prefix rule of bestTopicFor. An empty text matches every entry, and the choices
        // under a keyword are never hidden.
        const bool matches = item->text(0).contains(text, Qt::CaseInsensitive);
        item->setHidden(!matches);
        if (matches && !first)
            first = item;
    }
    m_noMatch->setVisible(!first);
    // With no match this clears the current item, so Return and Anzeigen then open nothing.
    m_index->setCurrentItem(first);
}

void HelpWindow::openIndexItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int number = item->data(0, topicRole).toInt();
    // A keyword with several topics holds no number, so it opens up to show its choices.
    if (number > 0)
        showTopic(number);
    else
        item->setExpanded(true);
}

void HelpWindow::followLink(const QUrl &url)
{
    // Links with any other scheme, or to missing topics, are ignored.
    if (m_file.topic(topicNumber(url)))
        m_browser->setSource(url);
}

void HelpWindow::markInContents(const QUrl &url)
{
    const auto found = m_contentsItems.find(topicNumber(url));
    if (found == m_contentsItems.end())
        return;
    // Without the blocker, the change of selection would call showTopic and set the same source
    // again.
    const QSignalBlocker quiet(m_contents);
    m_contents->setCurrentItem(found->second);
    m_contents->scrollToItem(found->second);
}

void HelpWindow::showTopic(int contextNumber)
{
    // setSource records the page in the browser history, which the Back and Forward actions of the
    // toolbar use.
    m_browser->setSource(topicUrl(contextNumber));
}

void HelpWindow::showContentsTab()
{
    m_tabs->setCurrentIndex(0);
}

// The first matching entry is selected, and opened up when it offers several topics.
void HelpWindow::showIndexFilteredTo(const QString &word)
{
    m_tabs->setCurrentIndex(1);
    m_filter->setText(word);
    filterIndex(word);
    if (QTreeWidgetItem *first = m_index->currentItem())
        first->setExpanded(true);
}

// A modal dialog blocks every window that does not belong to it. Help asked for from a dialog
// therefore becomes a transient window of that dialog, so it can be read and used meanwhile.
void HelpWindow::present()
{
    QWidget *modal = QApplication::activeModalWidget();
    QWindow *owner = modal ? modal->windowHandle() : nullptr;
    // winId creates the native window, so windowHandle() below is not null.
    winId();
    if (windowHandle()->transientParent() != owner) {
        // The transient parent is changed only while the window is hidden; show below brings it
        // back.
        hide();
        windowHandle()->setTransientParent(owner);
    }
    // A minimized window is restored before it is raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

HelpViewer::HelpViewer(const QString &helpFilePath)
{
    try {
        // A missing file leaves m_file empty and m_problem blank, so every command does nothing.
        m_file = HelpFile::read(helpFilePath);
    } catch (const Error &e) {
        // Only kb::Error is caught. The problem text always starts with a fixed sentence and so is
        // never empty, which hasHelp relies on.
        m_problem = QStringLiteral("Die Hilfedatei %1 kann nicht angezeigt werden. %2").arg(helpFilePath, e.text());
    }
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::showContents()
{
    if (!hasHelp())
        return;
    HelpWindow &window = ensureWindow();
    window.showContentsTab();
    window.showTopic(m_file->contentsTopic());
    window.present();
}

void HelpViewer::searchKeyword(const QString &word)
{
    if (!hasHelp())
        return;
    const QString wanted = word.left(255).trimmed();
    HelpWindow &window = ensureWindow();
    window.showIndexFilteredTo(wanted);
    // Example: the word Konten with one index entry for topic 16 shows topic 16 beside the
    // filtered index. An ambiguous word keeps the current page, or shows the contents if nothing
    // has been shown yet.
    if (const int best = m_file->bestTopicFor(wanted))
        window.showTopic(best);
    else if (window.currentTopic() == 0)
        window.showTopic(m_file->contentsTopic());
    window.present();
}

void HelpViewer::showTopic(int contextNumber)
{
    if (!hasHelp())
        return;
    HelpWindow &window = ensureWindow();
    // A context number the file lacks falls back to the contents topic rather than an empty page.
    window.showTopic(m_file->topic(contextNumber) ? contextNumber : m_file->contentsTopic());
    window.present();
}

bool HelpViewer::hasHelp() const
{
    // Because the check throws, each command reports the unusable file every time it is used.
    if (!m_problem.isEmpty())
        throw Error(m_problem);
    return m_file.has_value();
}

void HelpViewer::close()
{
    // This does not create the window; before first use there is nothing to close.
    if (m_window)
        m_window->close();
}

bool HelpViewer::isVisible() const
{
    return m_window && m_window->isVisible();
}

int HelpViewer::currentTopic() const
{
    return m_window ? m_window->currentTopic() : 0;
}

QWidget *HelpViewer::window() const
{
    return m_window.get();
}

HelpWindow &HelpViewer::ensureWindow()
{
    // Reached only after hasHelp returned true, so m_file holds a value here.
    if (!m_window)
        m_window = std::make_unique<HelpWindow>(*m_file);
    return *m_window;
}

} // namespace kb
