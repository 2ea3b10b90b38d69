#pragma once

// The welcome window, 520 × 420: what tilvar does, then either "granted"
// with a start button or what is missing with "Check Again" and a help
// text folded away. It draws the model and follows its changes; Return
// presses whichever button is shown. Ctrl+W closes, Ctrl+M minimizes,
// Ctrl+Q quits tilvar.

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tilvar {

class OnboardingModel;

class OnboardingWindow : public QWidget {
    Q_OBJECT

  public:
    struct Actions {
        std::function<void()> checkAgain;
        std::function<void()> quit;
    };
    static constexpr QSize kSize{520, 420};

    // `model` must outlive the window.
    OnboardingWindow(OnboardingModel& model, Actions actions, QWidget* parent = nullptr);

    QWidget* grantedGroup() const { return granted_; }
    QWidget* missingGroup() const { return missing_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* checkButton() const { return check_; }
    QLabel* diagnosisLabel() const { return diagnosis_; }
    QToolButton* helpToggle() const { return helpToggle_; }
    QLabel* helpLabel() const { return help_; }
    // The button Return presses now.
    QPushButton* defaultButton() const;

  signals:
    // The window is closing, by any means.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* buildGrantedGroup();
    QWidget* buildMissingGroup();
    void addWindowShortcuts();
    void showModel();

    OnboardingModel& model_;
    Actions actions_;
    QWidget* granted_ = nullptr;
    QWidget* missing_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* check_ = nullptr;
    QLabel* diagnosis_ = nullptr;
    QToolButton* helpToggle_ = nullptr;
    QLabel* help_ = nullptr;
};

}  // namespace tilvar
