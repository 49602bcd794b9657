#pragma once

#include "render/FrameChoice.h"
#include "render/FrameLayout.h"
#include "render/RenderProgress.h"
#include "render/StageTimes.h"
#include "render/TimedText.h"
#include "trip/TimetableRun.h"
#include "trip/TripScript.h"

#include <QDateTime>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace soratobi {

class BoardWindow;
class ControlPanel;
class FrameSink;
class LcdBoardWidget;
class OfflineSoundPlayer;
class Simulator;
struct WavData;

// Renders a trip script into frames and a sound track. A real Simulator
// (the program's "472", offscreen) runs on a virtual timeline: its clock
// reads the virtual time and its waits spend it, frame by frame, so the
// lamp test and every sound that is waited for render the frames that fall
// in them. The sound plays on the offline sound player and the speech on
// the offline engine, which mix a sound track on the same timeline.
//
// Frame k shows the board at the moment k * 1000 / fps ms, after every
// action due by then: the actions run through the control panel as the
// operator's presses, then the stop-name scroll and the board clock are
// moved to the moment as their timers would, and the board paints itself
// into an image of the board's size times scale, at that device pixel
// ratio, on black and padded to an even width and height. No real timer or
// event loop runs meanwhile, so every render of a script gives the same
// frames. An action whose time falls inside a wait runs when the wait is
// over (the panel takes no presses during one), with a warning.
//
// The settings are the script's settings file, read and never written; a
// script without one runs on the program's start values with the bundled
// sample data, as the first start of the installed program does.
class TripRenderer {
public:
  static inline const QString ProgramBaseName = QStringLiteral("472");

  struct Setup {
    TripScript script;
    // The folder the script's settings file is named relative to.
    QString scriptFolder;
    // The bundled sample data (sample/, plugins/, first-run/).
    QString sampleData;
    // The wall time at the start of the trip, which the board clock shows.
    QDateTime start = QDateTime(QDate(2026, 4, 1), QTime(9, 0));
    // Set (to the signal's number) when the render is to stop: looked at
    // before every frame and every action of an "auto" trip's playing.
    const std::atomic<int> *stop = nullptr;
    // The frame's size, background and whether the panel is shown.
    FrameChoice frame;
    // With a frame size: the board at this whole scale rather than the
    // largest that fits.
    std::optional<int> wholeScale;
    // Where the video is cut; none: from the start, to the end.
    std::optional<CutPoint> from;
    std::optional<CutPoint> to;
    // Every frame painted anew, even where a widget draws what it drew for
    // the frame before (for checks: the frames are the same).
    bool paintEveryFrame = false;
  };

  // How long a key shows pressed after the press.
  static constexpr int PressShownMs = 300;

  // How far prepare() and render() have come: done of total steps of the
  // stage (an "auto" trip's walks, the frames, the finishing's steps).
  using Progress = std::function<void(RenderProgress::Stage stage, qint64 done, qint64 total)>;

  explicit TripRenderer(Setup setup);
  ~TripRenderer();

  // Loads the settings and checks the script against them: the settings
  // file must load whole (its error code is told), every reset's route must
  // load from the fare folder. An "auto" trip is played through once
  // (without frames) to find its actions, and must end within
  // TripScript::MaxSeconds. The refusal's text, or nothing when the trip
  // can be rendered.
  std::optional<QString> prepare(const Progress &progress = {});

  // After prepare(): the script with its actions (an "auto" trip's found).
  const TripScript &script() const { return script_; }
  // The frames of the video: those from the cut's beginning to its end.
  qint64 frameCount() const;
  // The first frame of the trip in the video.
  qint64 firstFrame() const { return firstFrame_; }
  QSize frameSize() const;
  // Where the board and the panel stand in the frame.
  FrameLayout layout() const;
  // After render(): each spoken announcement, and each stop reached.
  const std::vector<Subtitle> &subtitles() const { return subtitles_; }
  const std::vector<Chapter> &chapters() const { return chapters_; }
  // How long each stage of the last render() took.
  const StageTimes &times() const { return *times_; }

  // Renders every frame into sink, then the sound track. The failure's text
  // (the sink's, or that a stop was asked for), or nothing.
  std::optional<QString> render(FrameSink &sink, const Progress &progress = {});

  // What the render noted for the user: the simulator's messages, late
  // actions. Complete after render().
  const QStringList &warnings() const { return warnings_; }
  // The simulator and the sound player of the last run, for checks.
  Simulator &simulator();
  const OfflineSoundPlayer &sound() const;

  // The board as a frame at scale: the board's own drawing at that device
  // pixel ratio, on black, padded to an even size.
  static QImage paintFrame(BoardWindow &board, int scale);
  static QSize frameSizeFor(int scale);
  // The board (and the panel, when the layout has a place for it) drawn at
  // the layout's density over background: a picture of the frame's size,
  // or a colour; transparent (alpha 0 outside the board's shape and the
  // panel) when the background is a null image and colour is none.
  static QImage paintFrame(BoardWindow &board, ControlPanel *panel, const FrameLayout &layout,
                           const QImage &background, std::optional<quint32> colour);
  // paintFrame()'s steps: the widgets drawn (on the GUI thread), then the
  // frame made of them (on any thread).
  static QImage paintBoardPart(BoardWindow &board, const FrameLayout &layout);
  // A null image when the layout has no place for the panel.
  static QImage paintPanelPart(ControlPanel &panel, const FrameLayout &layout);
  static QImage composedFrame(const FrameLayout &layout, const QImage &background,
                              std::optional<quint32> colour, const QImage &board,
                              const QImage &panel);
  // text drawn into frame as a subtitle: Noto Sans CJK, white with a black
  // outline, centred at the foot, in as many lines as it takes.
  static void burnSubtitle(QImage &frame, const QString &text);
  // What burnSubtitle() draws for text in a frame of that size: the
  // letters' outline, the pen that rims it, and the part of the frame the
  // drawing can touch.
  struct SubtitleOutline {
    QPainterPath path;
    double penWidth = 2;
    QRect area;
  };
  static SubtitleOutline subtitleOutline(QSize frame, const QString &text);
  // The height at the foot of a frame of the user's size kept free for the
  // subtitles drawn in it.
  static int subtitleRoom(QSize frame);
  // The LCD board as a frame of size (padded to an even size): its picture
  // drawn at that size, as vectors.
  static QImage paintLcdFrame(const LcdBoardWidget &board, QSize size);
  static QSize lcdFrameSizeFor(QSize size);

private:
  struct Run;
  std::unique_ptr<Run> startRun();
  // The operator's press of action, as the panel takes it.
  void perform(Run &run, const TripAction &action);
  // The text of the speech that sounds at ms, or nothing.
  static QString speechAt(const Run &run, qint64 ms);
  std::optional<QString> checkRoutes(Run &run) const;
  // Plays the "auto" trip through on run and fills script_'s actions; the
  // refusal of a trip that goes beyond TripScript::MaxSeconds.
  std::optional<QString> expandAuto(Run &run, const Progress &progress);
  // A trip of the timetable or a recorded track made into the presses it
  // gives, played on the run as the live program plays them.
  std::optional<QString> expandDriven(Run &run, const Progress &progress);
  std::optional<QString> checkSettings() const;
  bool stopRequested() const { return setup_.stop && setup_.stop->load() != 0; }
  void keepMessages(Run &run);
  QString settingsPath() const;

  Setup setup_;
  TripScript script_;
  // The trip whose time the board clock shows in the video (a timetable
  // run), with the run's settings.
  std::optional<std::pair<TimetableTrip, TimetableRun::Settings>> clockTrip_;
  QTemporaryDir scratch_;
  std::unique_ptr<Run> run_;
  QStringList warnings_;
  std::vector<Subtitle> subtitles_;
  std::vector<Chapter> chapters_;
  // The cut, resolved by prepare(): the trip's frames firstFrame_ to
  // endFrame_ (exclusive; -1: to the end).
  qint64 firstFrame_ = 0;
  qint64 endFrame_ = -1;
  std::optional<QString> resolveCut();
  // The control panel's size, known after prepare().
  QSize panelSize_;
  std::shared_ptr<StageTimes> times_ = std::make_shared<StageTimes>();
};

} // namespace soratobi
