/*
 * Builds the practice flow for a subject: a menu with one button per exercise, a dialog that
 * chooses between a quiz and a plain exercise, the exercise list, the one-question-at-a-time quiz
 * and its result screen. Both question screens read the exercise asset through loadExerciseAsset
 * after their first frame. They switch a QStackedWidget between loading, empty or failed, and
 * content pages. In the quiz, checkAnswer scores and starts a single-shot timer, and
 * goToNextQuestion moves on or replaces the quiz with the result screen. Reports from either
 * screen go through recordQuestionReport into the "reports" collection.
 */
#include "kinds/practice.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "kinds/bookmarks.h"
#include "platform/base/log.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"
#include "ui/navigator.h"

namespace zv::kinds {

namespace {
// One report document: the question text, where it came from, the current user's id and a server
// timestamp placeholder that the store fills in when it writes.
QVariantMap reportFields(const QString& source, const QString& exercise, const QString& question)
{
    return QVariantMap{{QString::fromUtf8("kind"), QString::fromUtf8("question")},
                       {QString::fromUtf8("source"), source},
                       {QString::fromUtf8("exercise"), exercise},
                       {QString::fromUtf8("question"), question},
                       {QString::fromUtf8("uid"), currentUserId()},
                       {QString::fromUtf8("reportedAt"), cloud::FieldValue::serverTimestamp()}};
}
} // namespace

// The parameters are taken by value so they outlive the co_await. An exception thrown by the write
// is not caught here; both callers catch std::exception and tell the user.
QCoro::Task<void> recordQuestionReport(QString source, QString exercise, QString question)
{
    const QVariantMap report = reportFields(source, exercise, question);
    const cloud::CollectionReference reports = cloud::Firestore::instance().collection(QString::fromUtf8("reports"));
    co_await reports.add(report);
}

namespace {
// Gives a screen a white, margin-free vertical layout with the bar on top when one is given;
// callers add their body with stretch 1 so it takes the remaining height.
QVBoxLayout* screenFrame(ui::Screen* s, QWidget* bar)
{
    s->setStyleSheet(QString::fromUtf8("background:white;"));
    auto* outer = new QVBoxLayout(s);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (bar) outer->addWidget(bar);
    return outer;
}

// widgetResizable makes the body resize with the viewport, so it scrolls only when it needs more
// room than is shown.
QWidget* scrolled(QWidget* body)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    return scroll;
}

QPushButton* gradientButton(const QString& text, const QString& icon)
{
    auto* b = new QPushButton(text);
    b->setIcon(kit::icon(icon, Qt::white, 22));
    b->setFont(kit::font(18, QFont::Bold));
    b->setMinimumHeight(52);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString::fromUtf8("QPushButton{color:white;border:none;border-radius:12px;"
                                    "background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #0629B6,stop:1 #4B5D95);}"));
    return b;
}

// A bar with the product name as a plain centred title and the back arrow.
QWidget* plainBrandTitle(ui::Screen* s, const QColor& bg, const QColor& fg)
{
    auto* bar = kit::titleBar(s, QString::fromUtf8("ZORVANE"), bg, fg, true);
    return bar;
}
} // namespace

// ---- practice menu ---------------------------------------------------------

PracticeScreen::PracticeScreen(PracticeConfig config) : _config(std::move(config))
{
    auto* outer = screenFrame(this, kit::brandBar(this, _config.home));
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(20, 16, 20, 20);
    lay->setSpacing(14);
    lay->addWidget(kit::label(QString::fromUtf8("Practice your ") + _config.subject + QString::fromUtf8(" skills."), 16,
                              QFont::Normal, Qt::gray, Qt::AlignCenter));
    auto* card = new QFrame;
    card->setObjectName(QString::fromUtf8("PracticeCard"));
    card->setStyleSheet(QString::fromUtf8("#PracticeCard{background:white;border:1px solid #E6E6E6;border-radius:16px;}"));
    auto* cl = new QVBoxLayout(card);
    auto* icon = new QLabel;
    icon->setPixmap(kit::pixmap(_config.icon, QColor(0xFF002AFF), 70));
    icon->setAlignment(Qt::AlignCenter);
    cl->addWidget(icon);
    cl->addWidget(kit::label(_config.subject, 22, QFont::Bold, Qt::black, Qt::AlignCenter));
    cl->addWidget(kit::label(QString::fromUtf8("Practice Test"), 22, QFont::Bold, Qt::black, Qt::AlignCenter));
    cl->addWidget(kit::label(QString::fromUtf8("Test your knowledge with interactive questions and get instant feedback."),
                             16, QFont::Normal, Qt::gray, Qt::AlignCenter));
    lay->addWidget(card);
    // One button per exercise, numbered from 1 to exercises, so zero or fewer gives none. The
    // button text is the file name without ".json", and each lambda keeps its own copy of the
    // name.
    for (int k = 1; k <= _config.exercises; ++k) {
        const QString file = exerciseFileName(k);
        auto* b = gradientButton(QString(file).remove(QString::fromUtf8(".json")), QString::fromUtf8("assignment"));
        connect(b, &QPushButton::clicked, this, [this, file] { ui::fireAndForget(_showExerciseDialog(file)); });
        lay->addWidget(b);
    }
    lay->addStretch();
    outer->addWidget(scrolled(body), 1);
}

QCoro::Task<void> PracticeScreen::_showExerciseDialog(QString fileName)
{
    // The guard is taken before the dialog is awaited; if it no longer holds when the dialog
    // closes, the screen is left alone.
    auto guard = this->guard();
    ui::Navigator* nav = navigator();
    if (!nav) co_return;
    ui::DialogSpec spec;
    spec.title = QString::fromUtf8("Choose Your Path");
    spec.text = QString::fromUtf8("Select one of the options below to continue");
    spec.buttons = {QString::fromUtf8("Exercise Test"), QString::fromUtf8("Practice")};
    spec.barrierDismissible = true;
    const QString choice = co_await nav->showDialog(spec);
    if (!guard) co_return;
    ui::Screen* next = nullptr;
    // A dismissed dialog, any other answer or a missing factory leaves next null, and nothing is
    // pushed.
    if (choice == QString::fromUtf8("Exercise Test") && _config.quizScreen) next = _config.quizScreen(fileName);
    else if (choice == QString::fromUtf8("Practice") && _config.exerciseScreen) next = _config.exerciseScreen(fileName);
    if (next) navigator()->push(next);
}

// ---- exercise --------------------------------------------------------------

MCQCard::MCQCard(const McqItem& item, int number, QWidget* parent) : QFrame(parent), _item(item)
{
    setObjectName(QString::fromUtf8("MCQCard"));
    setStyleSheet(QString::fromUtf8("#MCQCard{background:white;border:1px solid #E0E0E0;border-radius:12px;}"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->addWidget(kit::label(QString::number(number) + QString::fromUtf8(") ") + item.question, 16, QFont::Bold));
    // Always four option lines: value(i) gives an empty string for a missing option, and options
    // after the fourth are not shown.
    static const char* letters[] = {"a) ", "b) ", "c) ", "d) "};
    for (int i = 0; i < 4; ++i)
        lay->addWidget(kit::label(QLatin1String(letters[i]) + item.options.value(i), 14));
    auto* row = new QHBoxLayout;
    _toggle = new QPushButton(QString::fromUtf8("Show Answer"));
    _toggle->setStyleSheet(QString::fromUtf8("QPushButton{background:#1565C0;color:white;border-radius:8px;padding:8px;}"));
    auto* report = new QPushButton(QString::fromUtf8("Report Question"));
    report->setStyleSheet(QString::fromUtf8("QPushButton{background:#D32F2F;color:white;border-radius:8px;padding:8px;}"));
    row->addWidget(_toggle, 1);
    row->addWidget(report, 1);
    lay->addLayout(row);
    _answer = kit::label(QString::fromUtf8("Correct Answer: ") + item.answer, 16, QFont::Bold, QColor(0xFF2E7D32));
    _answer->hide();
    lay->addWidget(_answer);
    // _shown flips on each click; the button text and its accessible name follow it.
    connect(_toggle, &QPushButton::clicked, this, [this] {
        _shown = !_shown;
        _toggle->setText(_shown ? QString::fromUtf8("Hide Answer") : QString::fromUtf8("Show Answer"));
        _toggle->setAccessibleName(_toggle->text());
        _answer->setVisible(_shown);
    });
    // Only the question text leaves the card; the screen decides where the report goes.
    connect(report, &QPushButton::clicked, this, [this] { Q_EMIT reportRequested(_item.question); });
}

ExerciseScreen::ExerciseScreen(ExerciseConfig config, QString fileName)
    : _config(std::move(config)), _fileName(std::move(fileName))
{
    auto* outer = screenFrame(this, kit::brandBar(this, _config.home));
    // Page 0 is the loading indicator, 1 the empty message and 2 the scrolled list;
    // loadMCQsFromJson picks 1 or 2.
    _stack = new QStackedWidget;
    _stack->addWidget(kit::progress());
    _stack->addWidget(kit::label(QString::fromUtf8("No MCQs available"), 16, QFont::Normal, QColor(0xFF424242),
                                 Qt::AlignCenter));
    auto* body = new QWidget;
    _list = new QVBoxLayout(body);
    _list->setContentsMargins(16, 16, 16, 16);
    _list->setSpacing(12);
    _stack->addWidget(scrolled(body));
    outer->addWidget(_stack, 1);
    // Read after the first frame so the indicator shows for large files.
    QTimer::singleShot(0, this, [this] { loadMCQsFromJson(); });
}

void ExerciseScreen::loadMCQsFromJson()
{
    // A failed load leaves _items as it was, empty for a fresh screen, so the empty message is
    // shown.
    const ExerciseLoad load = loadExerciseAsset(_config.folder + _fileName);
    // The raw text is logged whenever there is some, even when decoding then fails.
    if (!load.text.isEmpty()) zlog(QString::fromUtf8("Loaded JSON: ") + load.text);
    if (!load.ok()) {
        zlog(QString::fromUtf8("Error loading JSON: ") + load.error);
    } else {
        zlog(QString::fromUtf8("Decoded JSON: ") + load.decoded);
        _items = load.items;
    }
    _loading = false;
    for (int i = 0; i < _items.size(); ++i) {
        auto* card = new MCQCard(_items[i], i + 1);
        connect(card, &MCQCard::reportRequested, this, [this](const QString& q) { ui::fireAndForget(_report(q)); });
        _list->addWidget(card);
        _cards << card;
    }
    // The stretch after the cards keeps them packed at the top of the list.
    _list->addStretch();
    _stack->setCurrentIndex(_items.isEmpty() ? 1 : 2);
}

QCoro::Task<void> ExerciseScreen::_report(QString question)
{
    // The message is shown only when the guard still holds after the await.
    auto guard = this->guard();
    try {
        const QString source = QString::fromUtf8("exercise");
        const QString exercise = _config.folder + _fileName;
        co_await recordQuestionReport(source, exercise, question);
        if (guard) showMessage(QString::fromUtf8("Reported for review"), 4000);
    } catch (const std::exception& e) {
        if (guard) showMessage(QString::fromUtf8("Report not sent: ") + QString::fromUtf8(e.what()), 4000);
    }
}

// ---- quiz ------------------------------------------------------------------

QuizScreen::QuizScreen(QuizConfig config, QString fileName) : _config(std::move(config)), _fileName(std::move(fileName))
{
    // A single-shot timer gives advanceMs to see the coloured answer before goToNextQuestion runs;
    // skip and onClosed stop it.
    _advance = new QTimer(this);
    _advance->setSingleShot(true);
    _advance->setInterval(_config.advanceMs);
    connect(_advance, &QTimer::timeout, this, &QuizScreen::goToNextQuestion);

    // The screen itself has no bar: the loading page shows none, and the question and failure
    // pages each carry their own.
    auto* outer = screenFrame(this, nullptr);
    _stack = new QStackedWidget;
    _stack->addWidget(kit::progress()); // 0: loading, without a bar

    auto* page = new QWidget; // 1: the question
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(plainBrandTitle(this, Qt::white, Qt::black));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 20);
    body->setSpacing(14);
    _progress = new QProgressBar;
    _progress->setTextVisible(false);
    _progress->setFixedHeight(8);
    _progress->setStyleSheet(QString::fromUtf8("QProgressBar{background:#E0E0E0;border:none;border-radius:4px;}"
                                            "QProgressBar::chunk{background:#1565C0;border-radius:4px;}"));
    body->addWidget(_progress);
    _counter = kit::label(QString(), 18, QFont::Bold, QColor(0xFF1565C0));
    body->addWidget(_counter);
    _question = kit::label(QString(), 20, QFont::Bold, Qt::black, Qt::AlignCenter);
    _question->setStyleSheet(QString::fromUtf8("background:#EEF6FF;border-radius:12px;padding:16px;"));
    body->addWidget(_question);
    _options = new QVBoxLayout;
    _options->setSpacing(10);
    body->addLayout(_options);
    auto* buttons = new QHBoxLayout;
    auto* skipButton = new QPushButton(kit::icon(QString::fromUtf8("skip_next"), Qt::black, 20), QString::fromUtf8("Skip"));
    auto* reportButton = new QPushButton(kit::icon(QString::fromUtf8("report"), Qt::black, 20), QString::fromUtf8("Report"));
    buttons->addWidget(skipButton);
    buttons->addWidget(reportButton);
    body->addLayout(buttons);
    body->addStretch();
    pl->addLayout(body, 1);
    _stack->addWidget(page);

    auto* failed = new QWidget; // 2: the exercise could not be used
    auto* fl = new QVBoxLayout(failed);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(plainBrandTitle(this, Qt::white, Qt::black));
    _errorLabel = kit::label(QString::fromUtf8("No MCQs available"), 16, QFont::Normal, QColor(0xFF424242), Qt::AlignCenter);
    fl->addWidget(_errorLabel, 1);
    _stack->addWidget(failed);
    outer->addWidget(_stack, 1);

    connect(skipButton, &QPushButton::clicked, this, &QuizScreen::skip);
    connect(reportButton, &QPushButton::clicked, this, [this] { ui::fireAndForget(_report()); });
    // Loading waits for the event loop, so page 0's indicator is shown first.
    QTimer::singleShot(0, this, [this] { loadMCQs(); });
}

bool QuizScreen::advancePending() const { return _advance->isActive(); }

void QuizScreen::loadMCQs()
{
    // An exercise with no questions counts as a failure too, so _showQuestion, which indexes
    // _questions[_index] without a check, is only reached with at least one question.
    const ExerciseLoad load = loadExerciseAsset(_config.folder + _fileName);
    if (!load.ok() || load.items.isEmpty()) {
        // Never an endless indicator: say so, with the bar to leave by.
        zlog(QString::fromUtf8("Error loading JSON: ") + (load.ok() ? QString::fromUtf8("the exercise holds no questions") : load.error));
        // _error keeps the same text the failure page shows.
        _error = _errorLabel->text();
        _stack->setCurrentIndex(2);
        return;
    }
    _questions = load.items;
    _showQuestion();
    _stack->setCurrentIndex(1);
}

void QuizScreen::_showQuestion()
{
    const McqItem& item = _questions[_index];
    // Example: the third of ten questions sets range 0..10 and value 3 and shows "Question 3 of
    // 10".
    _progress->setRange(0, int(_questions.size()));
    _progress->setValue(_index + 1);
    _counter->setText(QString::fromUtf8("Question %1 of %2").arg(_index + 1).arg(_questions.size()));
    _question->setText(item.question);
    // Old rows leave _optionRows at once and are deleted on the next event-loop pass, so
    // _colourRows only sees the new rows.
    for (auto* b : _optionRows) b->deleteLater();
    _optionRows.clear();
    for (int i = 0; i < item.options.size(); ++i) {
        const QString text = item.options[i];
        auto* row = new QPushButton;
        // The option text is kept as the accessible name; _colourRows reads it back to find the
        // selected row.
        row->setAccessibleName(text);
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(54);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(12, 6, 12, 6);
        // Badges run A, B, C and on by position.
        auto* badge = new QLabel(QString(QChar(65 + i)));
        badge->setObjectName(QString::fromUtf8("badge"));
        badge->setFixedSize(32, 32);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFont(kit::font(16, QFont::Bold));
        auto* label = kit::label(text, 18, QFont::Normal, QColor(0xFF212121), Qt::AlignLeft | Qt::AlignVCenter);
        label->setObjectName(QString::fromUtf8("text"));
        // Both children let mouse events through, so a press anywhere on the row reaches the
        // button and checkAnswer.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(badge);
        rl->addWidget(label, 1);
        connect(row, &QPushButton::clicked, this, [this, text] { checkAnswer(text); });
        _options->addWidget(row);
        _optionRows << row;
    }
    _colourRows();
}

void QuizScreen::_colourRows()
{
    const McqItem& item = _questions[_index];
    for (auto* row : _optionRows) {
        const QString text = row->accessibleName();
        QString bg = QString::fromUtf8("#D0E9FF"), fg = QString::fromUtf8("black"), badge = QString::fromUtf8("#A9D4FF");
        // Only the chosen row changes: green when right, red when wrong; after a wrong answer the
        // correct option is not marked. The accessible description carries the same result.
        if (_answered && text == _selected) {
            // The same comparison that scored the answer.
            bg = answerMatches(text, item.answer) ? QString::fromUtf8("#2E7D32") : QString::fromUtf8("#C62828");
            fg = QString::fromUtf8("white");
            badge = QString::fromUtf8("rgba(255,255,255,77)");
            row->setAccessibleDescription(answerMatches(text, item.answer) ? QString::fromUtf8("right") : QString::fromUtf8("wrong"));
        } else {
            row->setAccessibleDescription(QString());
        }
        row->setStyleSheet(QString::fromUtf8("QPushButton{background:%1;border:none;border-radius:12px;text-align:left;}"
                                          "QLabel{color:%2;background:transparent;}"
                                          "QLabel#badge{background:%3;border-radius:16px;}")
                               .arg(bg, fg, badge));
    }
}

void QuizScreen::checkAnswer(const QString& option)
{
    // A second click on the same question, a click after finishing, or an empty quiz does nothing,
    // so each question is scored at most once.
    if (_answered || _finished || _questions.isEmpty()) return;
    const McqItem& item = _questions[_index];
    _selected = option;
    _answered = true;
    const bool right = answerMatches(option, item.answer);
    if (right) ++_score;
    _answers << QuizAnswer{item.question, option, item.answer, right};
    _colourRows();
    // Moving to the next question waits for the timer; nothing advances here.
    _advance->start();
}

void QuizScreen::skip()
{
    if (_finished || _questions.isEmpty()) return;
    // A pending advance belongs to the question it followed: the skip replaces it.
    const bool pending = _advance->isActive();
    _advance->stop();
    // Example: answering and then pressing Skip before the timer fires moves on at once and adds
    // no entry, since the answer is already recorded. Skipping an unanswered question adds a
    // "Skipped" entry, counted wrong, only when recordSkipped is set.
    if (!pending && _config.recordSkipped) {
        const McqItem& item = _questions[_index];
        _answers << QuizAnswer{item.question, QString::fromUtf8("Skipped"), item.answer, false};
    }
    goToNextQuestion();
}

void QuizScreen::goToNextQuestion()
{
    // Returning once finished keeps a late timeout or a second skip from building the result
    // twice; it also returns while isMounted() is false.
    if (_finished || !isMounted()) return;
    _advance->stop();
    // Example: with ten questions the last index is 9; from 9 the test fails and the quiz ends.
    if (_index < _questions.size() - 1) {
        ++_index;
        _selected.clear();
        _answered = false;
        _showQuestion();
        return;
    }
    _finished = true;
    // percentage is given _score and the full question count, not the number of recorded answers.
    const int pct = percentage(_score, int(_questions.size()));
    ui::Screen* result = _config.resultScreen ? _config.resultScreen(pct, int(_questions.size()), _answers)
                                              : new PracticeResultScreen(pct, int(_questions.size()), _answers);
    // With no navigator the result screen is built but never shown.
    if (navigator()) navigator()->replace(result);
}

// Stopping the timer keeps a pending advance from running after the screen is closed.
void QuizScreen::onClosed() { _advance->stop(); }

QCoro::Task<void> QuizScreen::_report()
{
    if (_questions.isEmpty()) co_return;
    auto guard = this->guard();
    // The question is read before the await, so the report names the question shown at the click
    // even if the quiz moves on meanwhile.
    const QString question = _questions[_index].question;
    zlog(QString::fromUtf8("Reported Question: ") + question);
    try {
        const QString source = QString::fromUtf8("quiz");
        const QString exercise = _config.folder + _fileName;
        co_await recordQuestionReport(source, exercise, question);
        if (guard) showMessage(QString::fromUtf8("Question reported!"), 4000);
    } catch (const std::exception& e) {
        if (guard) showMessage(QString::fromUtf8("Report not sent: ") + QString::fromUtf8(e.what()), 4000);
    }
}

// ---- result ----------------------------------------------------------------

PracticeResultScreen::PracticeResultScreen(int percentage, int questions, QList<QuizAnswer> answers)
{
    auto* outer = screenFrame(this, plainBrandTitle(this, Qt::white, Qt::black));
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(20, 16, 20, 20);
    lay->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(kit::pixmap(QString::fromUtf8("menu_book"), QColor(0xFF002AFF), 80));
    icon->setAlignment(Qt::AlignCenter);
    lay->addWidget(icon);
    lay->addWidget(kit::label(QString::fromUtf8("Test Completed"), 22, QFont::Bold, Qt::black, Qt::AlignCenter));
    // The correct count comes from the answers list, while questions is the full count; when skips
    // are not recorded the review lists fewer entries than there were questions.
    int right = 0;
    for (const auto& a : answers) right += a.isCorrect ? 1 : 0;
    auto* box = new QFrame;
    box->setStyleSheet(QString::fromUtf8("QFrame{background:#F2F2F2;border-radius:12px;}"));
    auto* bl = new QVBoxLayout(box);
    bl->addWidget(kit::label(QString::fromUtf8("Score: %1%").arg(percentage), 20, QFont::Bold, Qt::black, Qt::AlignCenter));
    bl->addWidget(kit::label(QString::fromUtf8("Correct Answers: %1/%2").arg(right).arg(questions), 16, QFont::Normal,
                             QColor(0xFF2E7D32), Qt::AlignCenter));
    lay->addWidget(box);
    lay->addWidget(kit::label(QString::fromUtf8("Answers Review"), 18, QFont::Bold));
    auto* review = new QWidget;
    auto* rl = new QVBoxLayout(review);
    rl->setContentsMargins(0, 0, 0, 0);
    for (const auto& a : answers) {
        auto* entry = new QFrame;
        entry->setStyleSheet(QString::fromUtf8("QFrame{background:#F2F2F2;border-radius:10px;}"));
        auto* el = new QVBoxLayout(entry);
        // Empty fields show placeholders instead of blank text.
        el->addWidget(kit::label(a.question.isEmpty() ? QString::fromUtf8("Question not available") : a.question, 15, QFont::Bold));
        el->addWidget(kit::label(QString::fromUtf8("Your answer: ") + (a.userAnswer.isEmpty() ? QString::fromUtf8("N/A") : a.userAnswer),
                                 15, QFont::Bold, a.isCorrect ? QColor(0xFF2E7D32) : QColor(0xFFC62828)));
        el->addWidget(kit::label(QString::fromUtf8("Correct answer: ") + (a.correctAnswer.isEmpty() ? QString::fromUtf8("N/A") : a.correctAnswer),
                                 15, QFont::Normal, QColor(0xFF2E7D32)));
        rl->addWidget(entry);
    }
    rl->addStretch();
    auto* reviewScroll = scrolled(review);
    reviewScroll->setObjectName(QString::fromUtf8("AnswersReview"));
    // The review scrolls on its own inside the body and is at least 300 pixels high.
    reviewScroll->setMinimumHeight(300);
    lay->addWidget(reviewScroll, 1);
    outer->addWidget(body, 1);
}

} // namespace zv::kinds
