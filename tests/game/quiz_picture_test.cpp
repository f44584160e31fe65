// Question pictures: the packed one first, else a download from the picture host (a real content
// server on loopback), else the placeholder stays.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/net/WebClient.h"
#include "game/core/Settings.h"
#include "game/quiz/QuestionCard.h"
#include "quiz_fixture.h"

namespace qb::quiztest {
namespace {

// qb_content_server on a free loopback port, serving ROOT/pictures/<name>.jpg as /trivia/<name>.jpg.
class PictureServer {
public:
    // Starts the server and blocks until it reports its address. If it cannot start or exits
    // early, base stays empty, so a test must check base before using it and can print output as
    // the reason.
    explicit PictureServer(const std::string& root, const std::string& args = "") {
        // The data folder sits in the build folder, beside the tools.
        const char* bin = std::getenv("QB_BINARY_DIR");
        std::string exe = (bin ? std::string(bin) : std::string(QB_TEST_DATA_DIR "/..")) + "/tools/qb_content_server";
        // The inner shell prints its own process id, then exec replaces it with the server under
        // the same id, so the destructor's signal reaches the server itself. Port 0 lets the
        // system choose a free port, which is why the address has to be read back. Errors join the
        // same pipe and so land in output.
        std::string cmd = "sh -c 'echo $$; exec \"" + exe + "\" --root \"" + root + "\" --port 0 " + args + "' 2>&1";
        pipe_ = popen(cmd.c_str(), "r");
        if (!pipe_) return;
        char line[512];
        // The first line is the id echoed by the shell. Text that is not a number gives 0, and the
        // destructor sends no signal for that.
        if (fgets(line, sizeof line, pipe_)) pid_ = std::atoi(line);
        while (fgets(line, sizeof line, pipe_)) {
            std::string s = line;
            output += s;
            auto at = s.find("listening on ");
            if (at == std::string::npos) continue;
            // "listening on " is 13 characters long, so the rest of the line is the address, with
            // the line ending trimmed below.
            base = s.substr(at + 13);
            while (!base.empty() && (base.back() == '\n' || base.back() == '\r')) base.pop_back();
            break;
        }
    }
    // The signal must come first: pclose waits for the child to exit, and a running server would
    // keep it waiting.
    ~PictureServer() {
        if (pid_ > 0) kill(pid_, SIGTERM);
        if (pipe_) pclose(pipe_);
    }
    std::string base;
    std::string output;  // what the server printed before it listened (for a failure message)

private:
    FILE* pipe_ = nullptr;
    int pid_ = 0;
};

// Gives each test its own data folder, asset store and web client, with the engine rebuilt on top
// of them. A test that downloads starts server and sets pictureHost before calling QuizWith,
// because QuizWith already asks for the picture.
class PictureTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("qb-quizpic-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted earlier run may have left this folder behind, and an old picture in it would
        // count as packed.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data" / "Picture");
        assets = std::make_unique<Assets>((dir / "data").string(), (dir / "home").string());
        // The engine from the base set-up is dropped before services changes, and the new one is
        // built once both pointers are in place.
        engine.reset();
        services.assets = assets.get();
        services.web = &web;
        engine = std::make_unique<Engine>(services);
    }
    void TearDown() override {
        QuizTest::TearDown();
        // The settings are shared between tests, so the pictureHost written by one must not reach
        // the next.
        Settings::Reset();
        std::filesystem::remove_all(dir);
    }
    // One text-and-picture question naming `picture`.
    GameControl* QuizWith(const std::string& picture) {
        // The row holds an id, the picture name, the question text, the right answer and three
        // wrong ones. Being the only row, it is the one InitTrivia has to ask.
        GameData::categoryDic["Pics"] = {{"9001", picture, "Which one?", "Right", "W1", "W2", "W3"}};
        GameControl* gc = MakeQuiz();
        // A fresh sprite of its own lets the tests tell by pointer whether the picture was ever
        // replaced.
        gc->placeholder = std::make_shared<Sprite>();
        gc->placeholder->name = "placeholder";
        gc->Picture = GameObject::Create("Picture", gc->gameObject())->AddComponent<Image>();
        card = gc->gameObject()->AddComponent<QuestionCard>();
        card->picture = gc->Picture;
        card->loading = GameObject::Create("Loading", gc->gameObject());
        gc->card = card;
        Step();
        gc->InitTrivia("Pics");
        return gc;
    }
    // Counts passes, not real time: 10 seconds allows 600 of them. The condition is checked before
    // each step, and running out is not reported, so the caller must check the result afterwards.
    void StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) {
            Step();
            web.WaitForActivity(5);
        }
    }

    // Started by the tests that need it; declared before the web client so that the client (and
    // its kept-alive connection) goes first and the server can stop at once.
    std::unique_ptr<PictureServer> server;
    // Set by QuizWith; Shows dereferences it, so it may only be called after that.
    QuestionCard* card = nullptr;
    // Checks the face and also the objects behind it: for TextOnly both the picture and the
    // loading sign must be inactive.
    bool Shows(QuestionCard::Face face) const {
        return card->face() == face &&
               card->picture->gameObject()->activeSelf() == (face == QuestionCard::Face::Picture) &&
               card->loading->activeSelf() == (face == QuestionCard::Face::Loading);
    }
    std::filesystem::path dir;
    std::unique_ptr<Assets> assets;
    WebClient web;
};

TEST_F(PictureTest, PackedPictureWinsWithoutAnyDownload) {
    // Needs ImageMagick's convert command. The width of 40 later identifies this packed picture.
    ASSERT_EQ(std::system(("convert -size 40x30 xc:red " + (dir / "data/Picture/flag_xx.png").string()).c_str()), 0);
    // With a host set, a download could be attempted, so the missing "/trivia/" in the log shows
    // that none was.
    Settings::Get().pictureHost = "http://127.0.0.1:9";
    GameControl* gc = QuizWith("flag_xx");
    ASSERT_TRUE(gc->Picture->sprite);
    EXPECT_EQ(gc->Picture->sprite->rect.w, 40);
    EXPECT_TRUE(Shows(QuestionCard::Face::Picture));
    EXPECT_FALSE(Logged("/trivia/"));
}

TEST_F(PictureTest, TextQuestionGetsTheTextOnlyFaceEvenAfterAPicture) {
    ASSERT_EQ(std::system(("convert -size 40x30 xc:red " + (dir / "data/Picture/flag_xx.png").string()).c_str()), 0);
    GameControl* gc = QuizWith("flag_xx");
    // Keeps the first row and adds a second whose picture name is "NONE", which marks a question
    // without a picture. ReadQuestion then moves on to it.
    gc->CategoryDic = {gc->CategoryDic[0], {"9002", "NONE", "Which word?", "Right", "W1", "W2", "W3"}};
    ASSERT_TRUE(Shows(QuestionCard::Face::Picture));
    gc->ReadQuestion();
    EXPECT_EQ(gc->question, "Which word?");
    EXPECT_TRUE(Shows(QuestionCard::Face::TextOnly));
    EXPECT_NE(gc->Picture->sprite->rect.w, 40) << "the last picture must not linger";
}

TEST_F(PictureTest, MissingPictureIsDownloadedFromTheHost) {
    server = std::make_unique<PictureServer>(std::string(QB_TEST_SOURCE_DIR) + "/content/server");
    ASSERT_FALSE(server->base.empty()) << "content server did not start: " << server->output;
    Settings::Get().pictureHost = server->base;
    GameControl* gc = QuizWith("online_gradient");
    // No step has run since the request, so the download is still open: placeholder in place,
    // loading face up.
    EXPECT_EQ(gc->Picture->sprite, gc->placeholder);
    EXPECT_TRUE(Shows(QuestionCard::Face::Loading));
    EXPECT_TRUE(Logged(server->base + "/trivia/online_gradient.jpg"));
    StepUntil([&] { return gc->Picture->sprite != gc->placeholder; }, 10);
    ASSERT_NE(gc->Picture->sprite, gc->placeholder);
    EXPECT_TRUE(Shows(QuestionCard::Face::Picture));
    EXPECT_TRUE(Logged("WWWPicture:320-240"));
    EXPECT_EQ(gc->Picture->sprite->pivot, (Vec2{0, 0}));
}

TEST_F(PictureTest, PictureNowhereLeavesThePlaceholder) {
    server = std::make_unique<PictureServer>(std::string(QB_TEST_SOURCE_DIR) + "/content/server");
    ASSERT_FALSE(server->base.empty()) << "content server did not start: " << server->output;
    Settings::Get().pictureHost = server->base;
    GameControl* gc = QuizWith("no_such_picture");
    // Waits for the part common to the failure messages, so a different failure ends the wait at
    // once and shows up in the exact check below.
    StepUntil([&] { return Logged("not downloaded"); }, 10);
    EXPECT_TRUE(Logged("not downloaded (HTTP 404)"));
    EXPECT_EQ(gc->Picture->sprite, gc->placeholder);
    EXPECT_TRUE(Shows(QuestionCard::Face::TextOnly)) << "a failed picture leaves the text alone on the card";
    EXPECT_FALSE(Logged("WWWPicture:"));
}

TEST_F(PictureTest, LatePictureIsNotShownOnTheNextQuestion) {
    ASSERT_EQ(std::system(("convert -size 40x30 xc:red " + (dir / "data/Picture/flag_xx.png").string()).c_str()), 0);
    server = std::make_unique<PictureServer>(std::string(QB_TEST_SOURCE_DIR) + "/content/server", "--delay 1");
    ASSERT_FALSE(server->base.empty()) << "content server did not start: " << server->output;
    Settings::Get().pictureHost = server->base;
    GameControl* gc = QuizWith("online_gradient");
    // The server holds its answer for a second, so this packed picture is in place before the
    // download ends.
    gc->SetQuestionImage("flag_xx");  // the next question came before the download
    SpritePtr shown = gc->Picture->sprite;
    ASSERT_EQ(shown->rect.w, 40);
    StepUntil([&] { return !web.Busy(); }, 10);
    // One more frame after the client goes idle, so that the finished download has been handled
    // before the checks.
    Step();
    EXPECT_TRUE(Logged("came after its question"));
    EXPECT_EQ(gc->Picture->sprite, shown);
    EXPECT_FALSE(Logged("WWWPicture:"));
}

TEST_F(PictureTest, SlowHostGivesUpWellWithinTheQuestion) {
    server = std::make_unique<PictureServer>(std::string(QB_TEST_SOURCE_DIR) + "/content/server", "--delay 13");
    ASSERT_FALSE(server->base.empty()) << "content server did not start: " << server->output;
    Settings::Get().pictureHost = server->base;
    GameControl* gc = QuizWith("online_gradient");
    // Real seconds, as the transfer counts them: the host would answer after 13 s, too late.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Uses the real clock because StepUntil only counts passes. If the client waited beyond 13 s
    // the picture would arrive, no failure would be logged, and the loop would end at 20 s with
    // the checks failing.
    while (!Logged("not downloaded") && std::chrono::steady_clock::now() < end) {
        Step();
        web.WaitForActivity(20);
    }
    EXPECT_TRUE(Logged("not downloaded (timeout)"));
    EXPECT_EQ(gc->Picture->sprite, gc->placeholder);
}

TEST_F(PictureTest, PlainHttpHostOffLoopbackIsRefused) {
    Settings::Get().pictureHost = "http://pictures.example.com";
    GameControl* gc = QuizWith("online_gradient");
    EXPECT_TRUE(Logged("is not https://"));
    EXPECT_EQ(gc->Picture->sprite, gc->placeholder);
    EXPECT_TRUE(Shows(QuestionCard::Face::TextOnly));
    // Refused before any request starts. The plain http addresses in the tests above are accepted
    // because they are on loopback.
    EXPECT_FALSE(web.Busy());
}

}  // namespace
}  // namespace qb::quiztest
