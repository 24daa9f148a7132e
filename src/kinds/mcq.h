#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace zv::kinds {

// One question of a practice exercise.
struct McqItem {
    QString question;
    QStringList options;
    QString answer; // the text of the right option
};

// One answered question of a quiz.
struct QuizAnswer {
    QString question;
    QString userAnswer;
    QString correctAnswer;
    bool isCorrect = false;
};

// An exercise file read and decoded: the items, or an error text.
struct ExerciseLoad {
    QList<McqItem> items;
    QString text;    // the file's text, when it could be read
    QString decoded; // the decoded list, written back compactly
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Decodes an exercise file: one JSON array of objects, each with a string
// "question", a string "answer" and an "options" array of strings.
ExerciseLoad parseExercise(const QByteArray& json);
// Reads the bundled asset ("assets/..." path; other paths are plain files)
// and decodes it.
ExerciseLoad loadExerciseAsset(const QString& assetPath);

// The one comparison of a tapped option with the right answer: surrounding
// white space and letter case do not count. Colour and score both use it.
bool answerMatches(const QString& tapped, const QString& answer);

// Whole-number percentage of right answers, exact integer arithmetic
// (29 of 100 is 29). Zero questions give 0.
int percentage(int right, int total);

// The file name of exercise k: "Exercise" + k + ".json".
QString exerciseFileName(int k);

} // namespace zv::kinds
