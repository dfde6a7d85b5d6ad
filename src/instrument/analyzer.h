#pragma once
// The analyzer: the one object that holds every piece of the instrument's state (frame
// geometry, timing, generators, run, trigger, averaging, display settings, file bookkeeping
// and the frame arrays) and every behaviour, as handlers named after control and event.
// The Qt window only mirrors `panel` and forwards the user's actions to these methods.

#include "analysis/fft_plan.h"
#include "analysis/window_shapes.h"
#include "core/array2d.h"
#include "core/frame_constants.h"
#include "core/host.h"
#include "core/number_helpers.h"
#include "core/panel.h"
#include "files/frame_rows.h"
#include "live/silence_watch.h"
#include "measure/reference_traces.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavo {

class AlignedRing;
class AudioInput;
class SampleRing;
class SmoothedFrame;
class Surface;
class WholeRecording;

class Analyzer {
  public:
    // The analyzer draws on the two plotting areas (index 0 lower, 1 upper) and talks to the
    // user through host. The constructor builds the panel; load() runs the start-up.
    Analyzer(Host& host, Surface& lower, Surface& upper);
    ~Analyzer();
    Analyzer(const Analyzer&) = delete;
    Analyzer& operator=(const Analyzer&) = delete;

    Host& host() { return *host_; }
    Surface& picfore(int s) { return *surfaces_[static_cast<std::size_t>(s)]; }

    Panel panel;

    // ---- Frame geometry, timing and method -------------------------------------------
    // N, N − 1 and K are 32-bit: frames beyond the three rows of the geometry cycle reach
    // 65536 points (the FFT method). P and M only serve the Fast transform (N ≤ 1024).
    std::int32_t npoint = 256, lastpt = 255, nline = 100;
    std::int16_t pfact = 8, pfactm1 = 7;
    std::int16_t msub = 32, msubm1 = 31;
    // The method chosen with the method buttons or the Analysis menu: "Fast", "Normal" or
    // "FFT". Frames longer than kLongestTabled are analyzed by "FFT" whatever is chosen.
    std::string method = "Fast";
    const std::string& framemethod() const;
    // Whether a method can analyze frames of the current length (only FFT beyond 1024).
    bool methodusable(const std::string& name) const { return !longframe() || name == "FFT"; }
    bool longframe() const { return npoint > kLongestTabled; }
    std::string source = "gene";
    bool paused = false;
    std::int16_t winidx = 0;
    // The Analysis menu's windows beyond the panel's three: winidx 3 analyzes with wintab
    // column 3, which holds winshape (winbeta is Kaiser's β) for the current N.
    WindowShape winshape = WindowShape::Hamming;
    double winbeta = 8.6;
    // "Amplitude correction": the spectra of each frame are divided by the window's coherent
    // gain, so a sine's line reads its amplitude whatever the window. Off: as the panel has it.
    bool ampcorr = false;
    double rectime = 1, dt = 1.0 / 256, df = 1, fmax = 100, dw = kTwoPi;
    double xstep = (kPlotWidth - 10) / 255, xlinestep = (kPlotWidth - 10) / 100;

    // ---- Generators ---------------------------------------------------------------------
    std::array<double, 2> genamp{1, 1}, genfreq{1, 1}, genomega{kTwoPi, kTwoPi};
    std::array<std::string, 2> genpower{"OFF", "OFF"};
    std::array<double, 2> gentime{0, 0};
    double unitval = 1;
    // The waveform of generator i: the caption of its shape label.
    const std::string& genshape(int i) const {
        return panel.lblgsh[static_cast<std::size_t>(i)].caption;
    }

    // ---- Display settings ---------------------------------------------------------------
    std::array<double, 4> vrange{1, 1, 100, 1};
    std::array<std::int16_t, 4> dbtop{0, 0, 30, 0}, dbbot{-60, -60, -30, -60};
    std::array<std::string, 2> dispmode{"TIME", "TIME"};
    std::array<std::int16_t, 2> dispch{0, 1};
    std::array<double, 2> ycentre{751, 751};
    double xcentre = 2341;
    std::int16_t actscreen = 0;
    std::int16_t ylogdb = 0;
    std::int16_t xlog = 0;
    bool ylog = true;
    std::int16_t octave = 0;
    double ovall = 0;
    double pwrsum = 0;

    // ---- Input file ---------------------------------------------------------------------
    double filefs = 1;
    std::int32_t filelast = 0;
    std::int32_t fileaddr = 0;
    bool nofile = true;
    // The setting "Whole recordings": files opened while it is on are read where they lie,
    // whatever their length, instead of their first 32,768 points being loaded into filedata.
    bool wholerec = false;
    // The file opened that way (filedata is then empty); null for a file in filedata.
    std::shared_ptr<WholeRecording> filewhole;

    // ---- Live input (a sound card) ----------------------------------------------------------
    AudioInput* liveinput = nullptr;
    double liverate = 48000;
    // Ring position of the first frame start not yet examined (taken or searched).
    std::int64_t livenext = 0;
    // The file panel's texts while the live source borrows the panel.
    std::string livefilename, livefileinfo;
    // Notices an input that stopped delivering.
    SilenceWatch livewatch;
    // The screens still show the frame of an input that failed, timed at its rate; the
    // generators take their own timing back when they next run.
    bool livekept = false;

    // ---- Coherence blanking ------------------------------------------------------------------
    // The transfer function (XFER in every view, Nyquist) is drawn only at lines whose
    // coherence is at least this; 0: every line.
    double cohblank = 0;
    // True for a line the blanking leaves out.
    bool lineblanked(int k) const;
    // Sets the threshold (0 for every line) and draws the screens with it.
    void setcohblank(double threshold);

    // ---- Delay compensation (live input and file playback) --------------------------------
    // ChB's delay after ChA in ms that the sources take out before the analysis (negative when
    // ChB comes first); 0: off.
    double delaycomp = 0;
    // Sets the compensation (0 turns it off); a file frame shows it at once, the live input
    // from its next tick on.
    void setdelaycomp(double ms);
    // The file's points from start on as recorded, circularly (fileframe compensates them).
    bool filespan(std::int64_t start, std::int64_t n, double* a, double* b);

    // ---- Reference traces --------------------------------------------------------------------
    // The stored traces drawn over the screens, and the one the live screen may be divided by.
    ReferenceTraces references;

    // ---- Trigger ------------------------------------------------------------------------
    std::string trigstate = "OFF", trigmode = "REPEAT";
    std::int16_t trigslope = 1, trigch = 0;
    std::int32_t trigpos = 0;
    double triglevel = 0;
    bool trigline = false;

    // ---- Search cursor ------------------------------------------------------------------
    std::string searchon = "OFF";
    std::int32_t searchpos = 0, searchline = 0;

    // ---- Averaging ----------------------------------------------------------------------
    bool avgon = false;
    // "TIME", "pwr sp", "Fourier" (the panel's buttons), or from the Analysis menu "EXP" (an
    // exponential average of the power and cross spectra over exptau frames) and "PEAK"
    // (peak hold of the power spectra). EXP and PEAK run on until reset: hsavg's count
    // does not complete them.
    std::string avgmode = "TIME";
    double avgcount = 0;
    std::int32_t exptau = 8;

    // ---- Smoothing and further views of the spectra ----------------------------------------
    // SPEC, CRSP and XFER are shown smoothed over 1/smoothing octave (1, 3, 6, 12, 24, 48);
    // 0: as analyzed. smoothsave: SAVE writes them as shown, smoothed.
    int smoothing = 0;
    bool smoothsave = false;
    // Sets the smoothing (0 off) and draws the screens with it.
    void setsmoothing(int fraction);
    // What screen s shows: its buffers, the spectra smoothed when a smoothing is on.
    FrameData shownframe(int s);
    // The values screen s was last drawn from when it was drawn as the saved file holds them
    // (the smoothed spectra, the further views of XFER); no columns otherwise. The cursor
    // reads them.
    std::array<FrameColumns, 2> shownvalues;
    // The active screen's transfer function in one of the views beyond the view buttons:
    // "UNWRAPPED" (the phase continuous across ±180°) or "GROUPDELAY" (ms). Beeps where the
    // screen does not show XFER.
    void setxferview(const std::string& view);

    // ---- Frames analyzed ------------------------------------------------------------------
    // Frames analyseframe has analyzed since start-up, and the time of the last one's first
    // point on its source's own clock in seconds (generator time, file address over its rate,
    // live input since it was opened): what views beside the screens follow the frames by.
    std::uint64_t framecount = 0;
    double frametime = 0;

    // ---- Frame arrays (bounds set by framesetup) -------------------------------------------
    Array2D<double> wave, wintab, costab, sintab, specre, specim, pwrsp;
    Array1D<double> crsre, crsim;
    Array2D<double> avgre, avgim, avgwave, avgpwr;
    Array1D<double> avgcrsre, avgcrsim;
    Array2D<double> stgare, stgaim, stgbre, stgbim, pcos, psin, twcos, twsin;
    Array2D<double> corrbuf;
    Array1D<double> plotx;
    Array2D<double> plotxl, ploty;
    Array2D<std::int16_t> plotok;
    Array2D<double> ploty2, linebuf;
    // The whole loaded file: points 0 … filelast of columns 0 (ChA) and 1 (ChB); the readers
    // set its bounds (the first index may start at -1).
    Array2D<double> filedata;

    // ---- File dialog bookkeeping --------------------------------------------------------
    std::array<std::string, 3> infile, inbase;
    // The loaded data's scale per channel: the peak of its full scale in volts (1 for a sound
    // file, read at ±1 V; 0 for text, which has none) and the word length of its integer
    // samples in bits (0: text, float or a lossy coding).
    std::array<double, 2> filefullscale{};
    std::array<int, 2> filebits{};
    int inslot = -1;
    // The files the loaded data came from (full names; ChA's first), set by every load.
    std::vector<std::string> loadedfiles;
    std::array<std::string, 2> outfile;
    std::array<bool, 2> outsel{false, false};
    bool outcancel = false;
    std::vector<std::string> outrows;

    // ==== Start-up, frame set-up, N and method ===========================================
    // Runs the start-up sequence: every start value, framesetup, the range bars.
    void load();
    // Closes what is open and hides the help window.
    void unload();
    // Re-creates every frame array for the current N, K, P and fills the tables; resets the
    // search, trigger-position and force-window bars and restarts the average's count (0, label),
    // leaving avgon and paused as they are.
    void framesetup();
    // Step the frame geometry up or down the (N, K, P) cycle and redo the frame.
    void cmdPup_click();
    void cmdPdown_click();
    // Chooses "Fast" (0) or "Normal" (1) for the next analyzed frame.
    void cmdmethod_click(int index);
    // The Analysis menu: any frame length of kFrameLengths (K = 100·N/256, the N buttons'
    // steps after it as for a change of N) and any of the three methods.
    void setframelength(int n);
    void setmethod(const std::string& name);

    // ==== Sampling cycle, generators and run control =====================================
    // One tick of the generator timer: trigger, fill, analyze, draw, advance time.
    void timsmp_timer();
    static double squarewave(double x);
    static double trianglewave(double x);
    // The waveform function of generator i's shape (sine, squarewave or trianglewave).
    using WaveFunction = double (*)(double);
    WaveFunction genfunction(int i) const;
    void runpause();
    void runresume();
    void cmdstart_click();
    void cmdpause_click();
    void cmdgs_click(int i);
    void cmdgsh_click(int i);
    void cmdgfup_click(int i);
    void cmdgfdown_click(int i);
    void cmdgvup_click(int i);
    void cmdgvdown_click(int i);
    void cmd_UNIT_click();

    // ==== Trigger =========================================================================
    // Advance the generators' time / the file address to the next crossing; true on success.
    bool trigseekgen();
    bool trigseekfile();
    void triglines();
    void hstrig_change();
    void vstrig_change();
    void cmdtrion_click();
    void cmdtrimode_click();
    void cmdtridelta_click();
    void cmdtrich_click();
    void cmdtriline_click();

    // ==== Windows and Fourier transform ===================================================
    void dftnormal();
    void dftfast();
    // The FFT method: the same lines as dftnormal, through the frame's FFT plan.
    void dftfft();
    FftPlan& fftplan() { return *fft_; }
    void powerstep();
    void forcewindow();
    void forcemarks();
    void cmdwin_click(int index);
    // The name of the window frames are analyzed with: a panel button's caption or the
    // menu window's name ("Hamming", "Kaiser 8.6").
    std::string windowname() const;
    // The Analysis menu's window shape (beta for Kaiser): wintab column 3 takes it, winidx
    // becomes 3 and lblwin names it; the next frame uses it.
    void setwindow(WindowShape shape, double beta = 0);
    // Divides specre and specim of lines 0 … K by the coherent gain of the window in use.
    void correctamplitude();
    void hsforceleft_change();
    void hsforceright_change();

    // ==== Averaging =======================================================================
    void analyseframe();
    void avgreset();
    std::string avglabel() const;
    void cmdavgon_click();
    void cmdavgmode_click(int index);
    void cmdavgreset_click();
    void hsavg_change();
    // The Analysis menu's averagings: exponential with time constant tau frames, peak hold.
    // Both reset the average as a mode button does.
    void setexpavg(int tau);
    void setpeakhold();
    // The averaging as the Analysis menu names it: "TIME", "pwr sp", "Fourier", "EXP 8", "PEAK".
    std::string avgname() const;
    // Whether the average is complete once avgcount reaches the count of hsavg (false for
    // the averagings that run on: EXP and PEAK).
    bool avgcounts() const { return avgmode != "EXP" && avgmode != "PEAK"; }

    // ==== Correlation, transfer function, coherence =======================================
    void autocorr(int s);
    void crosscorr(int s);
    void nyquistplot(int s);

    // ==== Inverse transform ===============================================================
    void cmdifft_click();

    // ==== Screens and display modes =======================================================
    void cmdtime_click(int index);
    void cmdspec_click(int index);
    void cmdcorr_click(int index);
    void cmdcrsp_click(int index);
    void cmdcoh_click(int index);
    void cmdxfer_click();
    void cmdnyq_click();
    void cmdspect_click(int v);
    void cmdsecond_click();
    void cmdnull_click(int index);
    void twoscreens();
    void onescreen();
    void applyscreen();

    // ==== Renderer and trace drawing ======================================================
    void drawscreens();
    void plottime(int s);
    void plotfreq(int s);

    // ==== Axes, scales and range controls =================================================
    void settiming();
    void setvrange(int ch);
    void vsvrange_change(int ch);
    void vstrange_change();
    void cmdylog_click();
    void cmdxlog_click();
    void cmdoct_click();
    void cmdgainup_click();
    void cmdgaindown_click();

    // ==== Search cursor ===================================================================
    void hssearch_change();
    void vssearch_change();
    void cmdseaon_click();
    void searchreadout();
    std::string nyqreadout() const;

    // ==== Input source and file playback ==================================================
    void cmd_Source_click();
    void cmdgene_click();
    void cmdfile_click();
    void cmdfileselect_click();
    // Opens one or two data files named outside the dialog (command line, dropped files) as
    // the dialog would with them chosen: one file as "ChA, ChB" (two columns or stereo) or as
    // ChA, two files as ChA and ChB; leaves the analyzer where SOURCE and OK would.
    void openfiles(const std::vector<std::string>& paths);
    // The files named on the command line, opened as openfiles does (the first two of more,
    // with a message about the rest); when none can be used the analyzer runs on the
    // generators as after a start without files.
    void openstartfiles(const std::vector<std::string>& paths);
    // Switches to the file source and opens the input file dialog (SOURCE, then SELECT).
    void openfiledialog();
    // After the dialog: runs the reader inslot names and settles the source on its result.
    void readchosen();
    // Reads ChA's file and ChB's, each by its own kind (wave: a sound file, else text), as
    // the dialog reads one file of that kind into that channel, and loads them together:
    // 0 loaded, 1 refused with the loaded data as it was (the reader has said why).
    int readmixed(const std::array<std::string, 2>& paths, const std::array<bool, 2>& wave);
    // Settles the source on a reader's result (0, 1 or 2 as the readers give it); a load
    // (0) sets loadedfiles from inslot and infile.
    void settleread(int result);
    // What the window's title names as the source: the loaded files' names while the file
    // source is on ("a.txt" or "a.txt, b.wav"), the input device's name while live, and
    // nothing for the generators.
    std::string sourcename() const;
    // The file source's panel and timers (SOURCE's set-up before it looks for a file).
    void filesourcepanel();
    void hsadress_change();
    void timred_timer();
    // True when a loaded file (filewhole or filedata) is there to cut frames from.
    bool fileusable() const;
    // Copies n points of the loaded file from point start on into a (ChA) and b (ChB), in
    // volts; past filelast it goes on with point 0. Reads filewhole when there is one,
    // otherwise filedata. False when there is no file or a whole recording failed.
    bool fileframe(std::int64_t start, std::int64_t n, double* a, double* b);
    // A whole recording that can no longer be read: the message, then the generators as
    // after a failed read.
    void filefault();
    // The address bar's page step: one frame through a whole recording, 10 points otherwise.
    void addresssteps();
    // Readers: 0 loaded, 1 nothing changed, 2 failed with the old data lost.
    int readtext();
    int readwave();

    // ==== Live source (a sound card) =========================================================
    // Makes the input the source: panel as for a file, rectime = N / rate, running.
    void cmdlive_click(AudioInput& input);
    // One tick of the live timer: trigger search over the new samples, then the newest frame.
    void timlive_timer();
    // Searches ring starts from..to for the trigger crossing at trigpos; the start or -1.
    std::int64_t trigseeklive(std::int64_t from, std::int64_t to);
    // Cuts the frame starting at ring position start into wave, analyzes and draws it.
    void livecut(std::int64_t start);
    // Stops the input and gives the file panel its texts back (nothing when not live).
    void liveleave();
    // The input failed: back to the generators, paused, screens kept, then the message.
    void livefault(const std::string& why);
    // Writes the live strip (device, channels, rate, lost input) into lblfile.
    void liveinfo();
    // The Input menu's "Generators": makes them the source (nothing when they already are).
    // Its "Data file…" is openfiledialog().
    void mnugene_click();

    // ==== Saving ==========================================================================
    void cmdsave_click();
    // Writes screen s's curve into outfile(s), asking first before it replaces a file.
    void saveframe(int s);
    // Fills outrows for screen s: outrows[0] the heading, outrows[r + 1] point or line r.
    void framerows(int s);

    // ==== Right-click help ================================================================
    // Mouse press on a control (button 2 = right): shows the control's help text.
    void help_mousedown(const std::string& control, int index, int button);
    // Mouse release on any control: hides the help window.
    void help_mouseup();

  private:
    // Builds the panel's start state and binds every scroll bar to its change handler.
    void buildPanel();
    // Applies the rows of the geometry cycle and runs the common steps of the N buttons.
    void stepGeometry(int direction);
    // Takes frame geometry (N, K, P) and runs the steps the N buttons share after it.
    void applyGeometry(int n, int k, int p);

    Host* host_;
    std::array<Surface*, 2> surfaces_;
    // The Fast transform's windowed block of each channel (framesetup sizes it).
    std::vector<double> winblock_;
    // The frame's FFT plan (framesetup makes it for N) and a buffer of N sums for it.
    std::unique_ptr<FftPlan> fft_;
    std::vector<double> fftsums_;
    // A live frame's samples of both channels, copied from the ring before the frame takes them.
    std::array<std::vector<double>, 2> livecopy_;
    // The live input with ChB's delay taken out, while a compensation is on.
    std::unique_ptr<AlignedRing> livealigned_;
    // The ring the live source reads: the input's, or the aligned one (brought up to date).
    const SampleRing& livering();
    // The smoothed spectra screens and saves read while a smoothing is on.
    std::unique_ptr<SmoothedFrame> smoothed_;
    // The samples around a file frame that a compensation reads.
    std::vector<double> alignscratch_;
    // The samples a trigger search through the file looks at, both channels.
    std::array<std::vector<double>, 2> filescan_;
    // The label of the method readout: N and the method the frames are analyzed by.
    void methodlabel();
};

} // namespace tavo
