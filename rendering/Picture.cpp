/*
 * Decides which lines a picture shows and paints them: background, overlays below the curves, the
 * curves line by line, then the overlays above. On request a second thread samples curves from the
 * last one backwards while the caller draws from the first, until the two meet. An atomic state
 * per curve settles who evaluates it, so no curve is sampled by both. DrawPicture does not return
 * before its job on the other thread has finished, because that job works on its local variables.
 */
#include "rendering/Picture.h"

#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"
#include "rendering/Renderer.h"
#include "rendering/ToolHost.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The thread that evaluates curves ahead of the drawing. It lives as long as the program, so its
// parsed terms stay cached from one picture to the next.
class TAheadThread {
public:
    static TAheadThread& Get()
    {
        static TAheadThread thread;
        return thread;
    }
    // There is a single slot, so a job posted before the last one was taken replaces it.
    // DrawPicture waits for its job to end, which keeps successive pictures apart; a replaced job
    // would leave its picture waiting for good.
    void Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
        }
        wake_.notify_one();
    }
    ~TAheadThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    TAheadThread() : thread_([this] { Run(); }) {}
    void Run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || job_; });
                // A job that is already posted still runs before the thread ends.
                if (stop_ && !job_)
                    return;
                job = std::move(job_);
                job_ = nullptr;
            }
            // Runs with the mutex released, so Post does not have to wait for a long job.
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    bool stop_ = false;
    // Has to stay the last member: members are built in the order of declaration, and the new
    // thread uses the others at once.
    std::thread thread_;
};

// One curve of a picture, evaluated by whichever thread claims it first.
struct AheadCurve {
    // A curve leaves kFree once, by a compare-and-exchange: to kHere when the drawing thread
    // claims it, or to kAhead and then kDone when the other thread does.
    enum { kFree, kAhead, kDone, kHere };
    bool derivative = false;
    std::size_t line = 0;
    std::optional<CurveSamples> samples;
    std::atomic<int> state{kFree};
};

} // namespace

std::vector<std::string> PictureLines(Surface surface, const std::string& term,
                                      const std::vector<std::string>& promotedList, bool wholeList)
{
    if (wholeList)
        return promotedList;
    // An empty list still gives one empty line here, whereas with `wholeList` it gives no lines.
    if (surface == Surface::Clipboard)
        return {promotedList.empty() ? std::string() : promotedList.front()};
    return {term};
}

PictureRequest MakePictureRequest(Surface surface, const ScaleTexts& texts,
                                  const std::vector<std::string>& promotedList, bool wholeList,
                                  bool derivatives, bool caption)
{
    PictureRequest r;
    r.surface = surface;
    r.texts = texts;
    r.lines = PictureLines(surface, texts.term, promotedList, wholeList);
    r.derivatives = derivatives;
    r.wholeList = wholeList;
    // The value -1 matches no line index, so no caption is drawn.
    r.captionLine = caption && wholeList && surface == Surface::Paper ? 0 : -1;
    if (HasHost())
        r.overlays = Host().Overlays();
    return r;
}

// Height comes before width here, the other way round from Rectangle's corner.
void FillBackground(TColor color, int height, int width, TCanvas& canvas)
{
    canvas.SetBrushColor(color);
    canvas.Rectangle(0, 0, width, height);
}

void DrawPicture(TCanvas& canvas, const PictureRequest& r, const PictureArea& a,
                 const std::function<void()>& afterEach)
{
    auto after = [&] {
        if (afterEach)
            afterEach();
    };
    const bool paper = r.surface == Surface::Paper;
    // Paper gets no fill and so no call of `afterEach` for a background.
    if (!paper) {
        FillBackground(r.surface == Surface::Screen ? clBlack : clWhite, a.height, a.width, canvas);
        after();
    }
    const OverlayFrame frame{r.surface, a, r.texts};
    auto paintOverlays = [&](bool overCurves) {
        for (const PictureOverlay& o : r.overlays)
            if (o.overCurves == overCurves && o.paint) {
                // The curves rely on the pen, brush and font the previous drawing left.
                const TColor pen = canvas.PenColor(), brush = canvas.BrushColor(), font = canvas.FontColor();
                const int penWidth = canvas.PenWidth(), fontSize = canvas.FontSize();
                const TPenStyle penStyle = canvas.PenStyle();
                const TBrushStyle brushStyle = canvas.BrushStyle();
                const int x = canvas.PenX(), y = canvas.PenY();
                o.paint(canvas, frame);
                canvas.SetPenColor(pen);
                canvas.SetPenWidth(penWidth);
                canvas.SetPenStyle(penStyle);
                canvas.SetBrushColor(brush);
                canvas.SetBrushStyle(brushStyle);
                canvas.SetFontColor(font);
                canvas.SetFontSize(fontSize);
                canvas.MoveTo(x, y);
                after();
            }
    };
    paintOverlays(false);
    const TColor derivativeColor = paper ? clBlack : clRed;
    const int derivativeWidth = 1;
    const int lineWidth = paper ? 2 : 1;
    const int steps = paper ? 100 : 50;
    std::size_t gridLine = 0;   // with gridLast: the last term line
    if (r.gridLast && !paper) {
        KeepLastError keep;
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            std::string term;
            long double lower, upper;
            SplitInterval(r.lines[i], term, lower, upper);
            if (!IsCircleLine(term) && !IsSegmentLine(term))
                gridLine = i;
        }
    }
    // The curves in drawing order; with sampleAhead the other thread takes them from the end.
    const std::size_t curves = r.lines.size() * (r.derivatives ? 2 : 1);
    std::unique_ptr<AheadCurve[]> ahead;
    // Starts as true so that the wait at the end returns at once when no job was posted.
    std::atomic<bool> aheadDone{true};
    if (r.sampleAhead && curves >= 4) {
        ahead = std::make_unique<AheadCurve[]>(curves);
        // Must list the curves in the order the drawing loop asks for them: two lines with
        // derivatives give derivative 0, term 0, derivative 1, term 1.
        for (std::size_t j = 0, i = 0; i < r.lines.size(); ++i) {
            if (r.derivatives) {
                ahead[j].derivative = true;
                ahead[j++].line = i;
            }
            ahead[j++].line = i;
        }
        // Has to come before Post; set afterwards, it could overwrite the job's true, and the wait
        // would not end.
        aheadDone = false;
        // The capture calls BoundParameter() on the drawing thread; the job then opens a scope
        // with that value on its own thread.
        TAheadThread::Get().Post([&r, &ahead, &aheadDone, curves, steps, binding = BoundParameter()] {
            ParameterScope scope(binding);
            for (std::size_t j = curves; j-- > 0;) {
                int expected = AheadCurve::kFree;
                if (!ahead[j].state.compare_exchange_strong(expected, AheadCurve::kAhead))
                    break;   // this thread has come to it: the rest is its too
                ahead[j].samples = SampleGraphLine(ahead[j].derivative, r.lines[ahead[j].line], steps, r.texts);
                ahead[j].state = AheadCurve::kDone;
                ahead[j].state.notify_all();
            }
            aheadDone = true;
            aheadDone.notify_all();
        });
    }
    // The other thread reads this frame's locals until it is done, whatever happens here.
    struct WaitAhead {
        std::atomic<bool>& done;
        // Declared after `ahead` and `aheadDone`, this is destroyed before them, so they outlast
        // the job even when an exception leaves the function.
        ~WaitAhead() { done.wait(false); }
    } waitAhead{aheadDone};
    std::size_t nextCurve = 0;
    // Null means that no samples were prepared. It must be called exactly once per curve, since a
    // missed or extra call would hand later curves the samples of another.
    auto samplesOf = [&]() -> const CurveSamples* {
        if (!ahead)
            return nullptr;
        AheadCurve& c = ahead[nextCurve++];
        int expected = AheadCurve::kFree;
        if (c.state.compare_exchange_strong(expected, AheadCurve::kHere))
            return nullptr;
        // The other thread is at work on this curve; the wait ends when the state becomes kDone,
        // which is set after the samples are stored.
        c.state.wait(AheadCurve::kAhead);
        return c.samples ? &*c.samples : nullptr;
    };
    bool grid = true;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        // Set anew for each line, so off paper `gridLast` overrides what `gridOnce` switched off.
        if (r.gridLast && !paper)
            grid = i == gridLine;
        // The derivative is drawn before its term, so the term's curve lies on top where they
        // cross.
        if (r.derivatives) {
            DrawGraphLine(true, r.lines[i], canvas, TPenStyle::psSolid, derivativeWidth, derivativeColor, a.left,
                          a.height, a.width, steps, false, r.texts, grid, samplesOf());
            after();
        }
        TColor color = clBlack;
        if (r.surface == Surface::Screen)
            color = r.wholeList && i == 0 ? clLightBlue : clWhite;
        const bool termLine = DrawGraphLine(false, r.lines[i], canvas, TPenStyle::psSolid, lineWidth, color, a.left,
                                            a.height, a.width, steps, int(i) == r.captionLine, r.texts, grid,
                                            samplesOf());
        if (termLine && r.gridOnce)
            grid = false;
        after();
    }
    paintOverlays(true);
}
