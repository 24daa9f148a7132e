/*
 * Declares the practice screens: a menu of numbered exercises, a read-through of multiple-choice
 * cards with answers, a timed quiz and a result page. Each screen takes a config struct. The menu
 * builds exercise and quiz screens from a file name through the factories in its config, and the
 * quiz hands its percentage, question count and recorded answers to the result factory in its own
 * config. The quiz's public accessors and `checkAnswer`/`skip` let code outside the screen drive
 * it and read its state.
 */
#pragma once
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>

#include "kinds/kit.h"
#include "kinds/mcq.h"
#include "ui/screen.h"

class QLabel;
class QPushButton;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace zv::kinds {

// Records a reported question in the "reports" collection; throws when the
// write fails.
QCoro::Task<void> recordQuestionReport(QString source, QString exercise, QString question);

// ---- practice menu ---------------------------------------------------------

struct PracticeConfig {
    QString subject;                        // "Current Affairs"
    QString icon = QStringLiteral("edit");  // the heading card's icon
    int exercises = 0;
    // Builds the screen for one exercise file. `quizScreen` has the same shape for the quiz over
    // that file.
    std::function<ui::Screen*(const QString& fileName)> exerciseScreen;
    std::function<ui::Screen*(const QString& fileName)> quizScreen;
    HomeForm home = HomeForm::Clearing;
};

class PracticeScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit PracticeScreen(PracticeConfig config);

private:
    // Runs as a coroutine, so a dialog can stay open across a suspension without blocking the
    // constructor.
    QCoro::Task<void> _showExerciseDialog(QString fileName);
    PracticeConfig _config;
};

// ---- exercise (read through with answers) ----------------------------------

struct ExerciseConfig {
    QString folder;                  // "assets/CA_Exercises/"
    HomeForm home = HomeForm::None;  // the product name's form
};

class MCQCard : public QFrame {
    Q_OBJECT
public:
    MCQCard(const McqItem& item, int number, QWidget* parent = nullptr);
    // Tells whether this card's answer is currently revealed.
    bool answerShown() const { return _shown; }

Q_SIGNALS:
    // Emitted with this card's question text, so the exercise screen can record a report for it.
    void reportRequested(const QString& question);

private:
    McqItem _item;
    bool _shown = false;
    QPushButton* _toggle;
    QLabel* _answer;
};

class ExerciseScreen : public ui::Screen {
    Q_OBJECT
public:
    ExerciseScreen(ExerciseConfig config, QString fileName);
    // Starts true and stays true until the exercise file has been read.
    bool isLoading() const { return _loading; }
    QList<MCQCard*> cards() const { return _cards; }

private:
    void loadMCQsFromJson();
    QCoro::Task<void> _report(QString question);

    ExerciseConfig _config;
    QString _fileName;
    bool _loading = true;
    QList<McqItem> _items;
    QList<MCQCard*> _cards;
    // Holds the pages the screen switches between while it loads and after.
    QStackedWidget* _stack;
    QVBoxLayout* _list;
};

// ---- quiz ------------------------------------------------------------------

struct QuizConfig {
    QString folder;
    std::function<ui::Screen*(int percentage, int questions, const QList<QuizAnswer>& answers)> resultScreen;
    // When false, skipped questions leave no entry in `_answers`.
    bool recordSkipped = false; // record "Skipped" answers (FIA, Ministry of Defence)
    // Defaults to 1000. The name gives it in milliseconds; it goes with the `_advance` timer.
    int advanceMs = 1000;
};

class QuizScreen : public ui::Screen {
    Q_OBJECT
public:
    QuizScreen(QuizConfig config, QString fileName);
    int currentIndex() const { return _index; }
    int score() const { return _score; }
    bool answered() const { return _answered; }
    bool advancePending() const;
    QList<QuizAnswer> answers() const { return _answers; }
    QString errorText() const { return _error; }
    QList<QPushButton*> optionRows() const { return _optionRows; }

    // Public so the quiz can be driven from outside its option rows.
    void checkAnswer(const QString& option);
    void skip();

protected:
    void onClosed() override;

private:
    void loadMCQs();
    void goToNextQuestion();
    void _showQuestion();
    void _colourRows();
    QCoro::Task<void> _report();

    QuizConfig _config;
    QString _fileName;
    QList<McqItem> _questions;
    // Position of the current question in `_questions`, starting at 0.
    int _index = 0;
    // The option picked for the current question; it goes with `_answered` when the rows are
    // coloured.
    QString _selected;
    bool _answered = false;
    bool _finished = false;
    int _score = 0;
    QList<QuizAnswer> _answers;
    QString _error;
    QTimer* _advance;

    QStackedWidget* _stack;
    QProgressBar* _progress;
    QLabel* _counter;
    QLabel* _question;
    QVBoxLayout* _options;
    QList<QPushButton*> _optionRows;
    QLabel* _errorLabel;
};

// ---- result ----------------------------------------------------------------

class PracticeResultScreen : public ui::Screen {
    Q_OBJECT
public:
    PracticeResultScreen(int percentage, int questions, QList<QuizAnswer> answers);
};

} // namespace zv::kinds
