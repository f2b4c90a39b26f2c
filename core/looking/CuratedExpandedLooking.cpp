// The curated expanded-looking exercises: four principal artworks, each with
// a reframe, another-eye readings, a whole/detail passage and a make-to-see
// activity (three with a museum mode), and four comparisons that bring in
// four further artworks.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "looking/ExpandedLookingCatalog.hpp"

namespace ovra {

namespace {

namespace CuratedExpandedLooking {

LocalizedText t(std::string_view en, std::string_view ja) { return LocalizedText{std::string(en), std::string(ja)}; }

// The texts are constants; an address that does not parse is a programming
// error.
SourceLink source(std::string_view id, std::string_view title, std::string_view publisher, std::string_view url) {
    auto parsed = Url::parse(url);
    if (!parsed) {
        std::fprintf(stderr, "curated source %.*s has an invalid address\n", static_cast<int>(id.size()), id.data());
        std::abort();
    }
    return SourceLink{std::string(id), std::string(title), std::string(publisher), std::move(*parsed)};
}

// The eight artworks.
constexpr std::string_view starryNight = "the-starry-night";                   // 1
constexpr std::string_view pearlEarring = "girl-with-a-pearl-earring";         // 2
constexpr std::string_view milkmaid = "the-milkmaid";                          // 3
constexpr std::string_view lasMeninas = "las-meninas";                         // 4
constexpr std::string_view theScream = "the-scream";                           // 5
constexpr std::string_view waterPitcher = "young-woman-with-a-water-pitcher";  // 6
constexpr std::string_view jewishBride = "the-jewish-bride";                   // 7
constexpr std::string_view greatWave = "the-great-wave-off-kanagawa";          // 8

const SourceLink& starryNightSource() {
    static const SourceLink s = source("moma-starry-night", "The Starry Night", "The Museum of Modern Art",
                                       "https://www.moma.org/collection/works/79802");
    return s;
}
const SourceLink& pearlEarringSource() {
    static const SourceLink s =
        source("mauritshuis-girl-pearl", "Girl with a Pearl Earring", "Mauritshuis",
               "https://www.mauritshuis.nl/en/our-collection/artworks/670-girl-with-a-pearl-earring/");
    return s;
}
const SourceLink& milkmaidSource() {
    static const SourceLink s = source("rijksmuseum-milkmaid", "The Milkmaid", "Rijksmuseum",
                                       "https://www.rijksmuseum.nl/en/collection/SK-A-2344");
    return s;
}
const SourceLink& lasMeninasSource() {
    static const SourceLink s = source(
        "prado-las-meninas", "Las Meninas", "Museo Nacional del Prado",
        "https://www.museodelprado.es/en/the-collection/art-work/las-meninas/9fdc7800-9ade-48b0-ab8b-edee94ea877f");
    return s;
}
const SourceLink& theScreamSource() {
    static const SourceLink s = source("nasjonalmuseet-scream", "The Scream", "The National Museum of Norway",
                                       "https://www.nasjonalmuseet.no/en/collection/object/NG.M.00939");
    return s;
}
const SourceLink& waterPitcherSource() {
    static const SourceLink s =
        source("met-water-pitcher", "Young Woman with a Water Pitcher", "The Metropolitan Museum of Art",
               "https://www.metmuseum.org/art/collection/search/437881");
    return s;
}
const SourceLink& jewishBrideSource() {
    static const SourceLink s = source("rijksmuseum-jewish-bride", "Isaac and Rebecca, Known as ‘The Jewish Bride’",
                                       "Rijksmuseum", "https://www.rijksmuseum.nl/en/collection/SK-C-216");
    return s;
}
const SourceLink& greatWaveSource() {
    static const SourceLink s =
        source("met-great-wave", "Under the Wave off Kanagawa (Kanagawa oki nami ura)",
               "The Metropolitan Museum of Art", "https://www.metmuseum.org/art/collection/search/45434");
    return s;
}

LocalizedText notSureYet() { return t("I’m not sure yet", "まだ分からない"); }

LocalizedText keepOneWord() {
    return t("If you want to, keep one word for what you saw. If not, simply let the picture go.",
             "よければ、見たものを一語だけ残してください。残さなくてもかまいません。");
}

std::vector<ReframeExperience> reframes() {
    using C = ReframeContext;
    return {
        ReframeExperience{
            std::string(starryNight),
            {
                {C::title,
                 t("Van Gogh never called it a night scene of a real town: the village is largely invented, and the "
                   "title he used in his letters was simply “starry night”.",
                   "ゴッホはこの村を実在の町として描いたわけではありません。村の大部分は想像で、手紙ではただ「星月夜」"
                   "と呼んでいました。"),
                 t("Look at the village again. Does it feel like a place you could visit, or like a memory?",
                   "もう一度村を見てください。訪ねられる場所に見えますか、それとも記憶の中の場所に見えますか。"),
                 LookingPoint(0.54, 0.61),
                 {starryNightSource()}},
                {C::artist,
                 t("He painted it in June 1889 at the asylum in Saint-Rémy, from memory of the view from his "
                   "east-facing bedroom window before sunrise.",
                   "1889年6月、サン＝レミの療養院で、東向きの寝室の窓から夜明け前に見た眺めを思い出しながら描かれました"
                   "。"),
                 t("Find the hills. Imagine them framed by a window with bars.",
                   "丘の連なりを探してください。鉄格子のある窓枠越しに見ていると想像してみましょう。"),
                 LookingPoint(0.58, 0.43),
                 {starryNightSource()}},
                {C::technique,
                 t("The sky is built from short, thick strokes laid side by side in the direction of the movement, "
                   "so the paint itself seems to turn.",
                   "空は、動きの方向に沿って並べた短く厚い筆触でできています。絵具そのものが渦を巻いているように見えま"
                   "す。"),
                 t("Follow one swirl with your eyes from its edge to its centre.",
                   "渦をひとつ選び、外側から中心まで目でたどってみてください。"),
                 LookingPoint(0.69, 0.29),
                 {starryNightSource()}},
                {C::society,
                 t("In the 1880s village churches still marked the centre of rural life; the tall spire here recalls "
                   "the churches of the Netherlands where Van Gogh grew up more than those of Provence.",
                   "1880年代の農村では教会がまだ暮らしの中心でした。この高い尖塔は、プロヴァンスよりもゴッホが育ったオ"
                   "ランダの教会を思わせます。"),
                 t("Look at the spire. Does it reach the sky or stay with the houses?",
                   "尖塔を見てください。空に届いていますか、それとも家々のそばにとどまっていますか。"),
                 LookingPoint(0.62, 0.72),
                 {starryNightSource()}},
                {C::symbol,
                 t("Cypresses were planted in cemeteries around the Mediterranean and were linked with death; Van Gogh "
                   "also admired them for their shape, comparing one to an Egyptian obelisk.",
                   "糸杉は地中海沿岸で墓地に植えられ、死と結びつけられてきました。ゴッホはその形にも惹かれ、エジプトの"
                   "オベリスクにたとえています。"),
                 t("Look at the dark cypress. Does it join the earth and the sky, or separate them?",
                   "黒い糸杉を見てください。大地と空をつないでいますか、それとも隔てていますか。"),
                 LookingPoint(0.18, 0.48),
                 {starryNightSource()}},
            }},
        ReframeExperience{
            std::string(pearlEarring),
            {
                {C::title,
                 t("The title was given later. In Vermeer’s time such a picture of an unknown model in exotic dress "
                   "was called a tronie, a study of a face, not a portrait of a named sitter.",
                   "この題名は後の時代につけられたものです。当時、異国風の衣装をつけた無名のモデルの絵は「トローニー」"
                   "と呼ばれ、特定の人物の肖像ではなく顔の習作でした。"),
                 t("Look at the face as a study of a look rather than of a person. What changes?",
                   "特定の誰かではなく、ひとつの表情の習作として顔を見てください。何が変わりますか。"),
                 LookingPoint(0.58, 0.57),
                 {pearlEarringSource()}},
                {C::artist,
                 t("Vermeer painted slowly and left fewer than forty known pictures; he spent his whole life in Delft.",
                   "フェルメールは寡作で、現存する作品は40点に満たず、生涯をデルフトで過ごしました。"),
                 t("Look at how few details there are. What did he choose to leave out?",
                   "描き込みの少なさに目を向けてください。彼は何を描かないことにしたのでしょう。"),
                 LookingPoint(0.47, 0.43),
                 {pearlEarringSource()}},
                {C::technique,
                 t("The pearl is made of almost nothing: a soft grey shape, a reflection of the white collar below it "
                   "and one bright highlight.",
                   "真珠はほとんど何も描かれていません。柔らかな灰色の形と、下の白い襟の映り込み、そしてひとつの明るい"
                   "ハイライトだけです。"),
                 t("Look closely at the pearl. Where does it end and the neck begin?",
                   "真珠をよく見てください。どこで真珠が終わり、首が始まりますか。"),
                 LookingPoint(0.59, 0.59),
                 {pearlEarringSource()}},
                {C::society,
                 t("Turbans were a fashion of costume in Dutch painting of the seventeenth century, worn by models to "
                   "suggest distant lands; the blue is ultramarine, made from costly lapis lazuli.",
                   "ターバンは17世紀オランダ絵画で遠い異国を感じさせる衣装として好まれました。青は高価なラピスラズリか"
                   "ら作るウルトラマリンです。"),
                 t("Look at the blue of the turban. How does it change the warmth of the face?",
                   "ターバンの青を見てください。顔の温かさはどう変わって見えますか。"),
                 LookingPoint(0.5, 0.39),
                 {pearlEarringSource()}},
                {C::symbol,
                 t("Pearls often stood for purity in Dutch painting; the earring here may not be a pearl at all, but "
                   "glass or polished tin.",
                   "オランダ絵画で真珠はしばしば純潔を表しました。ただしこの耳飾りは本物の真珠ではなく、ガラスや磨いた"
                   "錫かもしれません。"),
                 t("Does the earring feel precious or simply bright to you?",
                   "この耳飾りは、高価なものに見えますか。それとも、ただ光っているだけに見えますか。"),
                 LookingPoint(0.59, 0.59),
                 {pearlEarringSource()}},
            }},
        ReframeExperience{
            std::string(milkmaid),
            {
                {C::title,
                 t("The maid is pouring milk slowly into an earthenware pot; the thin stream at the centre is the "
                   "action the whole picture holds still.",
                   "女中は土鍋にミルクをゆっくり注いでいます。中央の細い流れこそ、この絵全体が止めている動きです。"),
                 t("Find the stream of milk. How long has it been pouring?",
                   "ミルクの流れを見つけてください。どのくらい前から注がれているのでしょう。"),
                 LookingPoint(0.52, 0.58),
                 {milkmaidSource()}},
                {C::artist,
                 t("Light from a window on the left is a constant of Vermeer’s interiors; here it falls on a bare, "
                   "nail-marked wall.",
                   "左の窓から差す光はフェルメールの室内画に欠かせないものです。ここでは釘の跡が残る素の壁を照らしてい"
                   "ます。"),
                 t("Look at the wall near the window. Is it empty?",
                   "窓のそばの壁を見てください。本当に何もないでしょうか。"),
                 LookingPoint(0.66, 0.25),
                 {milkmaidSource()}},
                {C::technique,
                 t("The bread is covered with small dots of light paint, a way of showing how rough crusts catch the "
                   "light.",
                   "パンには明るい絵具の小さな点が散らされています。ざらついた皮が光をとらえる様子を表す技法です。"),
                 t("Look at the bread and the basket. Do the dots describe texture or light?",
                   "パンとかごを見てください。点は質感を描いていますか、それとも光を描いていますか。"),
                 LookingPoint(0.45, 0.74),
                 {milkmaidSource()}},
                {C::society,
                 t("Kitchen maids were often mocked in Dutch art of the time; Vermeer instead gives this woman a calm, "
                   "monumental presence.",
                   "当時のオランダ美術では女中がしばしばからかいの対象でした。フェルメールはこの女性を落ち着いた堂々と"
                   "した姿で描いています。"),
                 t("Look at her arms and shoulders. What kind of work do they suggest?",
                   "腕と肩を見てください。どんな仕事をしてきた体に見えますか。"),
                 LookingPoint(0.52, 0.58),
                 {milkmaidSource()}},
                {C::symbol,
                 t("The simple foods on the table, bread and milk, suggest a modest, orderly household, a virtue "
                   "Dutch viewers valued.",
                   "テーブルの上のパンとミルクという質素な食べ物は、当時のオランダの人々が重んじた、つつましく整った家"
                   "庭を思わせます。"),
                 t("Look at the table. Is it a still life or part of a story?",
                   "テーブルを見てください。静物画に見えますか、それとも物語の一場面に見えますか。"),
                 LookingPoint(0.5, 0.72),
                 {milkmaidSource()}},
            }},
        ReframeExperience{
            std::string(lasMeninas),
            {
                {C::title,
                 t("“Las Meninas” means the maids of honour; the name comes from a nineteenth-century inventory. "
                   "Earlier the picture was known as the family of Philip IV.",
                   "「ラス・メニーナス」は「女官たち」という意味で、19世紀の目録でつけられた名です。それ以前は「フェリ"
                   "ペ4世の家族」と呼ばれていました。"),
                 t("Look for the two maids on either side of the princess. Are they the subject?",
                   "王女の両側にいる二人の女官を探してください。彼女たちがこの絵の主題でしょうか。"),
                 LookingPoint(0.52, 0.56),
                 {lasMeninasSource()}},
                {C::artist,
                 t("Velázquez painted himself at work on the left, brush in hand, standing before a huge canvas whose "
                   "front we never see.",
                   "ベラスケスは左側に、筆を手に制作中の自分自身を描きました。彼の前の大きなカンヴァスの表側は見えませ"
                   "ん。"),
                 t("Look at the painter’s eyes. Where is he looking?",
                   "画家の目を見てください。どこを見ているのでしょう。"),
                 LookingPoint(0.25, 0.48),
                 {lasMeninasSource()}},
                {C::technique,
                 t("Up close the clothes and hair dissolve into loose, quick strokes; they come together only from a "
                   "distance.",
                   "近くで見ると、衣装や髪はすばやく粗い筆触にほどけています。離れて見たときにはじめて形になります。"),
                 t("Look at the sleeve of a maid as if you were standing very close, then step back.",
                   "女官の袖を、すぐそばに立っているつもりで見てから、一歩下がって見てください。"),
                 LookingPoint(0.76, 0.35),
                 {lasMeninasSource()}},
                {C::society,
                 t("The scene shows the household of the Spanish court in the Alcázar of Madrid in 1656, with its "
                   "ranks from princess to dwarf and dog.",
                   "1656年、マドリードのアルカサル宮殿におけるスペイン宮廷の人々を描いています。王女から小人、犬まで、"
                   "宮廷の序列が並んでいます。"),
                 t("Count the people. Who stands closest to the princess?",
                   "人数を数えてみてください。王女にいちばん近いのは誰ですか。"),
                 LookingPoint(0.52, 0.59),
                 {lasMeninasSource()}},
                {C::symbol,
                 t("The mirror on the back wall shows the king and queen, who must be standing where we stand.",
                   "奥の壁の鏡には国王夫妻が映っています。二人はちょうど私たちの立つ位置にいることになります。"),
                 t("Look at the mirror. Where does that put you?",
                   "鏡を見てください。あなたはどこに立っていることになりますか。"),
                 LookingPoint(0.52, 0.32),
                 {lasMeninasSource()}},
            }},
    };
}

std::vector<ComparisonExperience> comparisons() {
    return {
        ComparisonExperience{
            "light-on-two-women",
            {std::string(pearlEarring), std::string(milkmaid)},
            t("Light on two women", "二人の女性に当たる光"),
            t("Which picture makes the light feel more like a moment in time?",
              "どちらの絵の光が、ひとときの瞬間のように感じられますか。"),
            {t("The girl turning her head", "振り向く少女"), t("The maid pouring milk", "ミルクを注ぐ女中"),
             notSureYet()},
            LookingPoint(0.57, 0.57),
            LookingPoint(0.5, 0.69),
            t("In both, light comes from the left and gathers on a few small bright points: an earring, drops of paint "
              "on bread.",
              "どちらも光は左から差し、耳飾りやパンの上の絵具の粒など、わずかな明るい点に集まっています。"),
            t("Both are by Johannes Vermeer of Delft; the milkmaid is dated about 1658, the girl about 1665.",
              "どちらもデルフトのヨハネス・フェルメールの作品で、女中は1658年頃、少女は1665年頃に描かれました。"),
            t("One reading: the girl’s light belongs to an instant, the maid’s to a whole morning of work.",
              "ひとつの読み方として、少女の光は一瞬に、女中の光は仕事をする朝のひとときに属しているとも言えます。"),
            {pearlEarringSource(), milkmaidSource()}},
        ComparisonExperience{
            "moving-skies",
            {std::string(starryNight), std::string(theScream)},
            t("Moving skies", "動く空"),
            t("Which sky seems to move more?", "どちらの空のほうが動いて見えますか。"),
            {t("The starry night", "星月夜"), t("The red sky over the fjord", "フィヨルドの上の赤い空"),
             t("Both about the same", "同じくらい"), notSureYet()},
            LookingPoint(0.66, 0.28),
            LookingPoint(0.72, 0.32),
            t("In both, the sky is painted in long curving bands that seem to flow, while the land below holds still.",
              "どちらも空は流れるような長い曲線の帯で描かれ、その下の大地は動かずにいます。"),
            t("Van Gogh painted his starry night in 1889; Munch painted The Scream in 1893, four years later, on "
              "cardboard.",
              "ゴッホが星月夜を描いたのは1889年、ムンクが《叫び》を厚紙に描いたのはその4年後の1893年です。"),
            t("One reading: Van Gogh’s sky carries wonder, Munch’s carries alarm, yet both let the sky speak for a "
              "feeling.",
              "ひとつの読み方として、ゴッホの空は驚きを、ムンクの空は不安を運んでいますが、どちらも空に感情を語らせてい"
              "ると言えます。"),
            {starryNightSource(), theScreamSource()}},
        ComparisonExperience{
            "figure-and-field",
            {std::string(waterPitcher), std::string(jewishBride)},
            t("Figure and field", "人物と背景"),
            t("Where do the figures stand out most clearly from what is around them?",
              "人物がまわりからいちばんはっきり浮かび上がっているのはどちらですか。"),
            {t("The young woman at the window", "窓辺の若い女"), t("The couple", "夫婦"),
             t("Both equally", "どちらも同じくらい"), notSureYet()},
            LookingPoint(0.51, 0.42),
            LookingPoint(0.51, 0.5),
            t("The young woman stands against a pale wall and a map; the couple melt into a dark, glowing ground.",
              "若い女は明るい壁と地図を背に立ち、夫婦は暗く輝く背景に溶け込んでいます。"),
            t("Vermeer painted the young woman about 1662; Rembrandt painted the couple about 1665–1669.",
              "フェルメールが若い女を描いたのは1662年頃、レンブラントが夫婦を描いたのは1665〜1669年頃です。"),
            t("One reading: Vermeer separates figure and field with light, Rembrandt joins them with it.",
              "ひとつの読み方として、フェルメールは光で人物と背景を分け、レンブラントは光でそれらを結びつけているとも言"
              "えます。"),
            {waterPitcherSource(), jewishBrideSource()}},
        ComparisonExperience{
            "flat-and-deep",
            {std::string(greatWave), std::string(lasMeninas)},
            t("Flat and deep", "平面と奥行き"),
            t("Which picture pulls you further into its space?", "どちらの絵のほうが、より奥へと引き込まれますか。"),
            {t("The wave", "波"), t("The room of the court", "宮廷の部屋"),
             t("Both in different ways", "それぞれ別の仕方で"), notSureYet()},
            LookingPoint(0.54, 0.55),
            LookingPoint(0.72, 0.34),
            t("The wave is built from flat areas of colour and clear outlines; the court room recedes through light, "
              "doors and a mirror.",
              "波は平らな色面とはっきりした輪郭でできています。宮廷の部屋は、光や扉、鏡によって奥へと続いています。"),
            t("Hokusai’s print was made around 1830–32; Velázquez painted Las Meninas in 1656.",
              "北斎の版画は1830〜32年頃、ベラスケスのラス・メニーナスは1656年の作品です。"),
            t("One reading: Hokusai puts depth into the distance between wave and mountain, Velázquez into the room "
              "itself.",
              "ひとつの読み方として、北斎は波と山の距離に、ベラスケスは部屋そのものに奥行きを託しているとも言えます。"),
            {greatWaveSource(), lasMeninasSource()}},
    };
}

std::vector<AnotherEyeExperience> anotherEyes() {
    using R = AnotherEyeRole;
    return {
        AnotherEyeExperience{
            std::string(starryNight),
            t("Before you open another eye, find the place in the picture that moves fastest for you.",
              "別の目を開く前に、あなたにとっていちばん速く動いて見える場所を探してください。"),
            {{"conservator-strokes", R::conservator,
              t("I see paint that was laid on thickly and quickly, often wet into wet; the ridges of the strokes still "
                "catch the light.",
                "厚く、すばやく、しばしば乾く前の絵具の上に重ねられた筆触が見えます。筆跡の盛り上がりが今も光をとらえて"
                "います。"),
              LookingPoint(0.67, 0.27), starryNightSource()},
             {"child-windows", R::child,
              t("I see little yellow windows. I think people are still awake in those houses.",
                "小さな黄色い窓が見えるよ。あの家ではまだ誰か起きているんだと思う。"),
              LookingPoint(0.59, 0.72), std::nullopt}}},
        AnotherEyeExperience{
            std::string(pearlEarring),
            t("Before you open another eye, decide whether the girl is arriving or leaving.",
              "別の目を開く前に、少女がこちらへ来るところか、去るところかを決めてみてください。"),
            {{"historian-tronie", R::artHistorian,
              t("I see a tronie, a head study that painters sold on the open market; it was never meant to record a "
                "name.",
                "これはトローニー、つまり画家が市場で売った頭部の習作です。誰かの名前を残すための絵ではありませんでした"
                "。"),
              LookingPoint(0.5, 0.4), pearlEarringSource()},
             {"editor-gap", R::ovraEditor,
              t("I see the small gap between her lips and the bright point of the pearl beside it; the picture "
                "balances on those two.",
                "唇のわずかな隙間と、その横の真珠の明るい点が見えます。この絵はその二つで釣り合っています。"),
              LookingPoint(0.59, 0.59), pearlEarringSource()}}},
        AnotherEyeExperience{
            std::string(milkmaid),
            t("Before you open another eye, find the quietest place in the picture.",
              "別の目を開く前に、絵の中でいちばん静かな場所を探してください。"),
            {{"conservator-pentimenti", R::conservator,
              t("I see a wall that was not always empty: X-rays show that Vermeer first painted other objects there "
                "and "
                "then covered them.",
                "この壁は最初から空白だったわけではありません。X線調査で、フェルメールがいったん別の物を描き、その後塗"
                "りつぶしたことが分かっています。"),
              LookingPoint(0.67, 0.27), milkmaidSource()},
             {"viewer-bread", R::viewer,
              t("I see the bread first. It looks crisp and a little stale, the kind you would soak in milk.",
                "まずパンが目に入ります。かりっとして少し固そうで、ミルクに浸して食べるようなパンです。"),
              LookingPoint(0.49, 0.71), std::nullopt}}},
        AnotherEyeExperience{
            std::string(lasMeninas),
            t("Before you open another eye, find everyone in the picture who is looking at you.",
              "別の目を開く前に、絵の中であなたを見ている人を全員探してください。"),
            {{"historian-mirror", R::artHistorian,
              t("I see the king and queen in the mirror; their presence turns the whole room toward the place where "
                "we stand.",
                "鏡の中に国王夫妻が見えます。二人がいることで、部屋全体が私たちの立つ場所へ向けられます。"),
              LookingPoint(0.52, 0.32), lasMeninasSource()},
             {"child-dog", R::child,
              t("I see a big sleepy dog. The boy is poking it with his foot but it doesn’t care.",
                "大きな眠そうな犬がいるよ。男の子が足でつついているけど、犬は気にしていないみたい。"),
              LookingPoint(0.73, 0.81), std::nullopt}}},
    };
}

std::vector<WholeDetailExperience> wholeDetails() {
    return {
        WholeDetailExperience{
            std::string(starryNight),
            t("Take in the whole picture for a few breaths: sky, hills, village and tree.",
              "数回呼吸するあいだ、空、丘、村、木と、絵全体を眺めてください。"),
            {{"swirling-sky", LookingPoint(0.67, 0.28),
              t("Look at the great swirl in the sky.", "空の大きな渦を見てください。"),
              t("Two currents seem to roll into each other like waves.",
                "二つの流れが波のように巻き合っているように見えます。")},
             {"sleeping-village", LookingPoint(0.57, 0.7), t("Look at the village below.", "下の村を見てください。"),
              t("Its houses are small, square and still under the moving sky.",
                "家々は小さく四角く、動く空の下でじっとしています。")}},
            t("Return to the whole. Is the night calm or restless now?",
              "全体に戻ってください。いま、この夜は穏やかに見えますか、それとも落ち着かなく見えますか。")},
        WholeDetailExperience{
            std::string(pearlEarring),
            t("Take in the whole picture: a turning head against darkness.",
              "暗闇を背に振り向く頭部という、絵全体を眺めてください。"),
            {{"parted-lips", LookingPoint(0.49, 0.49), t("Look at the mouth.", "口元を見てください。"),
              t("The lips are slightly open, with a small highlight on the lower one.",
                "唇はわずかに開き、下唇に小さな光があります。")},
             {"turban-fold", LookingPoint(0.55, 0.25),
              t("Look at the top of the turban.", "ターバンの上の部分を見てください。"),
              t("Blue and yellow folds are painted with a few broad, flat strokes.",
                "青と黄色のひだが、幅の広い平らな筆触で数回だけ描かれています。")}},
            t("Return to the whole. Is she about to speak?",
              "全体に戻ってください。彼女はいまにも話し出しそうですか。")},
        WholeDetailExperience{
            std::string(milkmaid),
            t("Take in the whole picture: a woman, a table, a wall and a window.",
              "女性、テーブル、壁、窓という、絵全体を眺めてください。"),
            {{"bread-crust", LookingPoint(0.44, 0.72),
              t("Look at the bread on the table.", "テーブルの上のパンを見てください。"),
              t("Tiny dots of light paint make the crust sparkle.",
                "明るい絵具の小さな点が、パンの皮をきらめかせています。")},
             {"window-light", LookingPoint(0.68, 0.25), t("Look at the window and the wall.", "窓と壁を見てください。"),
              t("A broken pane lets in light that softens toward the right.",
                "割れた窓ガラスから入る光が、右へ行くにつれて柔らかくなっています。")}},
            t("Return to the whole. Where does the light end?", "全体に戻ってください。光はどこで終わっていますか。")},
        WholeDetailExperience{
            std::string(lasMeninas),
            t("Take in the whole room: the figures in front, the painter, the dark walls and the doorway.",
              "手前の人物、画家、暗い壁、戸口と、部屋全体を眺めてください。"),
            {{"open-doorway", LookingPoint(0.73, 0.31),
              t("Look at the lit doorway at the back.", "奥の明るい戸口を見てください。"),
              t("A man pauses on the stairs, half in and half out of the room.",
                "男が階段で立ち止まり、部屋に半分入り、半分出ています。")},
             {"resting-dog", LookingPoint(0.72, 0.81), t("Look at the dog in the front.", "手前の犬を見てください。"),
              t("The mastiff lies still while a boy nudges it with his foot.",
                "少年が足でつついても、マスティフはじっと寝そべっています。")}},
            t("Return to the whole. Who in this room knows they are being watched?",
              "全体に戻ってください。この部屋で、見られていると気づいているのは誰でしょう。")},
    };
}

std::vector<MuseumModeExperience> museumModes() {
    return {
        MuseumModeExperience{
            std::string(starryNight),
            90,
            {{"ground", t("Rest your eyes on the hills and the village.", "丘と村に目を休めてください。"), 35,
              t("Now let your eyes rise into the sky.", "今度は目を空へ昇らせてください。")},
             {"return", t("Come back to the cypress and follow it up.", "糸杉に戻り、上へたどってください。"), 35,
              keepOneWord()}}},
        MuseumModeExperience{
            std::string(pearlEarring),
            75,
            {{"turn", t("Watch the turn of the head and shoulder.", "頭と肩の振り向く動きを見つめてください。"), 30,
              t("Notice where the turn stops.", "その動きがどこで止まるかに気づいてください。")},
             {"shine",
              t("Find every bright point on the face and the pearl.", "顔と真珠の明るい点をすべて探してください。"), 25,
              keepOneWord()}}},
        MuseumModeExperience{
            std::string(lasMeninas),
            105,
            {{"lookers",
              t("Find, one by one, the people who look out of the picture.",
                "絵の外を見ている人を、一人ずつ見つけてください。"),
              40, t("Notice which gaze you meet last.", "最後に目が合ったのは誰かに気づいてください。")},
             {"depth",
              t("Walk with your eyes from the front to the open door at the back.",
                "手前から奥の開いた扉まで、目で歩いてください。"),
              40, keepOneWord()}}},
    };
}

std::vector<MakeToSeeExperience> makeToSee() {
    using K = MakeToSeeActivityKind;
    return {
        MakeToSeeExperience{std::string(starryNight), K::traceFlow,
                            t("Trace with one line the path your eye takes through the sky.",
                              "空の中で目がたどる道筋を、一本の線でなぞってください。"),
                            t("Put your line aside. Does the sky still move the same way?",
                              "線をわきに置いてください。空はまだ同じように動いていますか。")},
        MakeToSeeExperience{std::string(pearlEarring), K::circleLight,
                            t("Circle every place where light touches the face, the turban and the pearl.",
                              "顔、ターバン、真珠で光が当たっている場所をすべて丸で囲んでください。"),
                            t("Set the circles aside. Which light do you notice first now?",
                              "丸を消してください。いま最初に目に入る光はどれですか。")},
        MakeToSeeExperience{std::string(milkmaid), K::simplifyShapes,
                            t("Draw the woman, the table and the window as three simple shapes.",
                              "女性、テーブル、窓を三つの単純な形で描いてください。"),
                            t("Set your shapes aside. How do the three hold each other in place?",
                              "描いた形をわきに置いてください。三つの形はどのように支え合っていますか。")},
        MakeToSeeExperience{std::string(lasMeninas), K::drawDiagonal,
                            t("Draw the strongest diagonal you can find in the room.",
                              "部屋の中でいちばん強い対角線を引いてください。"),
                            t("Put the line aside. Does the room still lean the same way?",
                              "線をわきに置いてください。部屋はまだ同じ方向に傾いて見えますか。")},
    };
}

}  // namespace CuratedExpandedLooking

}  // namespace

const ExpandedLookingCatalog& ExpandedLookingCatalog::curated() {
    namespace c = CuratedExpandedLooking;
    static const ExpandedLookingCatalog catalog(c::reframes(), c::comparisons(), c::anotherEyes(), c::wholeDetails(),
                                                c::museumModes(), c::makeToSee());
    return catalog;
}

}  // namespace ovra
