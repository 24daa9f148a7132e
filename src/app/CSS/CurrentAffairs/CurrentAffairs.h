/*
 * Declares the Current Affairs screens as thin subclasses of the shared kinds screens. Each has
 * its own Q_OBJECT, so every screen is a distinct type with its own meta-object. The constructors
 * in CA_Practice.cpp and CA_Solved.cpp each build a config and hand it to the base class. The year
 * screens, the practice chain and the PDF screens are tied together through factory lambdas in
 * those configs, not through members declared here.
 */
#pragma once
// The Current Affairs subject: each screen is a table for one shared kind.
#include "kinds/examiner_report.h"
#include "kinds/hub_menu_screen.h"
#include "kinds/note_pdf_screen.h"
#include "kinds/practice.h"
#include "kinds/reading.h"
#include "kinds/solved_papers.h"
#include "kinds/topic_notes_screen.h"

namespace zv::app::current_affairs {

class CurrentAffairsScreen : public kinds::HubMenuScreen {
    Q_OBJECT
public:
    CurrentAffairsScreen();
};

// ---- notes, quotes, terminologies, syllabus --------------------------------

class CANotesScreen : public kinds::TopicNotesScreen {
    Q_OBJECT
public:
    CANotesScreen();
};

class CAQuotesScreen : public kinds::TopicNotesScreen {
    Q_OBJECT
public:
    CAQuotesScreen();
};

class CANotesDetailScreen : public kinds::NotePdfScreen {
    Q_OBJECT
public:
    CANotesDetailScreen(const QString& title, const QString& noteId);
};

class CAQuotesDetailScreen : public kinds::NotePdfScreen {
    Q_OBJECT
public:
    CAQuotesDetailScreen(const QString& title, const QString& pdfUrl);
};

class CATerminologiesScreen : public kinds::TerminologiesScreen {
    Q_OBJECT
public:
    CATerminologiesScreen();
};

class CASyllabusScreen : public kinds::SyllabusScreen {
    Q_OBJECT
public:
    // Built from syllabus(), which pairs the bundled PDF with a URL under
    // config().syllabusBaseUrl.
    CASyllabusScreen();
};

// ---- solved papers ---------------------------------------------------------

class CASolvedPapersScreen : public kinds::SolvedPapersScreen {
    Q_OBJECT
public:
    // Built from papers(), whose yearScreen factory maps each year from 2020 to 2026 to one of the
    // year classes below.
    CASolvedPapersScreen();
};

// The solved questions of one year.
kinds::SolvedQuestionMap caSolvedQuestions(int year);

// Each of these passes only year(n) to SolvedYearScreen. A new year needs a class here, a case in
// papers() and a registration.
class CA2020Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2020Solved(); };
class CA2021Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2021Solved(); };
class CA2022Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2022Solved(); };
class CA2023Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2023Solved(); };
class CA2024Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2024Solved(); };
class CA2025Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2025Solved(); };
class CA2026Solved : public kinds::SolvedYearScreen { Q_OBJECT public: CA2026Solved(); };

// The solved-question PDF screen of 2020 to 2025.
using PDFScreen = kinds::PDFScreen;

// Opened only by the 2026 year screen. A qobject_cast to this type therefore picks out 2026
// papers, while a cast to kinds::PDFScreen matches every year.
class PDFScreenCA2026 : public kinds::PDFScreen {
    Q_OBJECT
public:
    PDFScreenCA2026(const QString& location, const QString& title);
};

// ---- examiner reports ------------------------------------------------------

extern const kinds::ExaminerReportTable caExaminerReports;

class CAExaminerReportScreen : public kinds::ExaminerReportScreen {
    Q_OBJECT
public:
    CAExaminerReportScreen();
};

class CAExaminerReportDetailScreen : public kinds::ExaminerReportDetailScreen {
    Q_OBJECT
public:
    CAExaminerReportDetailScreen(int year, const QString& text);
};

// ---- practice --------------------------------------------------------------

class CaPracticeScreen : public kinds::PracticeScreen {
    Q_OBJECT
public:
    // Built from practice(): seven exercises, whose exercise and quiz screens come from the two
    // factories set there.
    CaPracticeScreen();
};

class CaExerciseScreen1 : public kinds::ExerciseScreen {
    Q_OBJECT
public:
    // Passes fileName to ExerciseScreen together with the fixed folder assets/CA_Exercises/ and
    // HomeForm::Pushing.
    explicit CaExerciseScreen1(const QString& fileName);
};

class CaQuizScreen : public kinds::QuizScreen {
    Q_OBJECT
public:
    // Created by the practice quiz factory. quiz() supplies the same exercise folder and the
    // factory for CAPracticeResultScreen.
    explicit CaQuizScreen(const QString& fileName);
};

class CAPracticeResultScreen : public kinds::PracticeResultScreen {
    Q_OBJECT
public:
    // Forwards the percentage, question count and answers unchanged to PracticeResultScreen.
    CAPracticeResultScreen(int percentage, int questions, const QList<kinds::QuizAnswer>& answers);
};

// ---- maps and books --------------------------------------------------------

class CAMaps : public kinds::MapsMenuScreen {
    Q_OBJECT
public:
    CAMaps();
};

class CABabAlMandabScreen : public kinds::MapDetailScreen { Q_OBJECT public: CABabAlMandabScreen(); };
class CAFirstIslandChainScreen : public kinds::MapDetailScreen { Q_OBJECT public: CAFirstIslandChainScreen(); };
class CARussiaUkraineScreen : public kinds::MapDetailScreen { Q_OBJECT public: CARussiaUkraineScreen(); };
class CASouthChinaSeaScreen : public kinds::MapDetailScreen { Q_OBJECT public: CASouthChinaSeaScreen(); };
class CAStraitOfHormuzScreen : public kinds::MapDetailScreen { Q_OBJECT public: CAStraitOfHormuzScreen(); };
class CASyriaScreen : public kinds::MapDetailScreen { Q_OBJECT public: CASyriaScreen(); };
class CAPalestineScreen : public kinds::MapDetailScreen { Q_OBJECT public: CAPalestineScreen(); };

class CARecommendedScreen : public kinds::RecommendedBooksScreen {
    Q_OBJECT
public:
    // Built from books(): seven titles, each with a cover image under assets/CABooks/.
    CARecommendedScreen();
};

} // namespace zv::app::current_affairs
