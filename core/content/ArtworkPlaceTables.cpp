#include "content/ArtworkPlaceTables.hpp"

#include <stdexcept>
#include <string_view>

namespace ovra::content {

namespace {

// Every coordinate page is the Wikidata page of the town or museum: its entity
// page ("Q…"), or for one known by its article on a Wikipedia
// ("enwiki:Title", "dewiki:Title", …: the site's database name, a colon and
// the percent-encoded title), the Wikidata page that resolves that article to
// its item.
constexpr std::string_view wikidataPrefix = "https://www.wikidata.org/wiki/";
constexpr std::string_view itemByTitle = "Special:ItemByTitle/";

struct Country {
    std::string_view en;
    std::string_view ja;
};

constexpr Country france{"France", "フランス"};
constexpr Country netherlands{"Netherlands", "オランダ"};
constexpr Country unitedStates{"United States", "アメリカ"};
constexpr Country unitedKingdom{"United Kingdom", "イギリス"};
constexpr Country spain{"Spain", "スペイン"};
constexpr Country italy{"Italy", "イタリア"};
constexpr Country austria{"Austria", "オーストリア"};
constexpr Country germany{"Germany", "ドイツ"};
constexpr Country russia{"Russia", "ロシア"};
constexpr Country japan{"Japan", "日本"};
constexpr Country belgium{"Belgium", "ベルギー"};
constexpr Country switzerland{"Switzerland", "スイス"};
constexpr Country denmark{"Denmark", "デンマーク"};
constexpr Country puertoRico{"Puerto Rico", "プエルトリコ"};
constexpr Country canada{"Canada", "カナダ"};
constexpr Country australia{"Australia", "オーストラリア"};
constexpr Country ireland{"Ireland", "アイルランド"};
constexpr Country vaticanCity{"Vatican City", "バチカン"};
constexpr Country sweden{"Sweden", "スウェーデン"};
constexpr Country norway{"Norway", "ノルウェー"};
constexpr Country czechRepublic{"Czech Republic", "チェコ"};
constexpr Country southKorea{"South Korea", "韓国"};
constexpr Country taiwan{"Taiwan", "台湾"};
constexpr Country china{"China", "中国"};
constexpr Country poland{"Poland", "ポーランド"};
constexpr Country india{"India", "インド"};

// A town; the coordinates are its centre.
struct Town {
    std::string_view en;
    std::string_view ja;
    Country country;
    double latitude;
    double longitude;
    std::string_view wikidata;
};

constexpr Town arles{"Arles", "アルル", france, 43.676944, 4.628611, "Q48292"};
constexpr Town delft{"Delft", "デルフト", netherlands, 52.011667, 4.359167, "Q690"};
constexpr Town amsterdam{"Amsterdam", "アムステルダム", netherlands, 52.366667, 4.883333, "Q727"};
constexpr Town paris{"Paris", "パリ", france, 48.856667, 2.352222, "Q90"};

struct CreationRow {
    std::string_view artworkID;
    std::string_view placeID;
    const Town& town;
    std::string_view sourceURL;  // a page about the artwork
};

const CreationRow creationRows[] = {
    {"cafe-terrace-at-night", "cafe-terrace-at-night-creation", arles,
     "https://en.wikipedia.org/wiki/Caf%C3%A9_Terrace_at_Night"},
    {"the-bedroom", "the-bedroom-creation", arles, "https://www.vangoghmuseum.nl/en/collection/s0047V1962"},
    {"view-of-delft", "view-of-delft-creation", delft,
     "https://www.mauritshuis.nl/en/our-collection/artworks/92-view-of-delft/"},
    {"girl-with-a-pearl-earring", "pearl-earring-creation", delft,
     "https://www.mauritshuis.nl/en/our-collection/artworks/670-girl-with-a-pearl-earring/"},
    {"the-night-watch", "night-watch-creation", amsterdam, "https://www.rijksmuseum.nl/en/collection/SK-C-5"},
    {"the-jewish-bride", "the-jewish-bride-creation", amsterdam, "https://www.rijksmuseum.nl/en/collection/SK-C-216"},
    {"a-sunday-on-la-grande-jatte", "a-sunday-on-la-grande-jatte-creation", paris,
     "https://www.artic.edu/artworks/27992/a-sunday-on-la-grande-jatte-1884"},
    {"bal-du-moulin-de-la-galette", "bal-du-moulin-de-la-galette-creation", paris,
     "https://en.wikipedia.org/wiki/Bal_du_moulin_de_la_Galette"},
};

// A museum building; the key is also the place's identifier.
struct MuseumRow {
    std::string_view key;
    std::string_view nameEn;
    std::string_view nameJa;
    std::string_view cityEn;
    std::string_view cityJa;
    Country country;
    double latitude;
    double longitude;
    std::string_view wikidata;  // "Q…", or a Wikipedia site, a colon and the percent-encoded article title
};

const MuseumRow museumRows[] = {
    // United States
    {"moma", "Museum of Modern Art", "ニューヨーク近代美術館", "New York", "ニューヨーク", unitedStates, 40.761667,
     -73.9775, "Q188740"},
    {"met", "Metropolitan Museum of Art", "メトロポリタン美術館", "New York", "ニューヨーク", unitedStates, 40.779444,
     -73.963333, "Q160236"},
    {"art-institute-of-chicago", "Art Institute of Chicago", "シカゴ美術館", "Chicago", "シカゴ", unitedStates,
     41.879444, -87.623889, "Q239303"},
    {"national-gallery-of-art", "National Gallery of Art", "ナショナル・ギャラリー・オブ・アート", "Washington, D.C.",
     "ワシントンD.C.", unitedStates, 38.891389, -77.019722, "Q214867"},
    {"mfa-boston", "Museum of Fine Arts, Boston", "ボストン美術館", "Boston", "ボストン", unitedStates, 42.339167,
     -71.094167, "Q49133"},
    {"philadelphia-museum-of-art", "Philadelphia Museum of Art", "フィラデルフィア美術館", "Philadelphia",
     "フィラデルフィア", unitedStates, 39.965833, -75.181389, "Q510324"},
    {"cleveland-museum-of-art", "Cleveland Museum of Art", "クリーブランド美術館", "Cleveland", "クリーブランド",
     unitedStates, 41.508889, -81.611944, "Q657415"},
    {"getty-museum", "J. Paul Getty Museum", "J・ポール・ゲティ美術館", "Los Angeles", "ロサンゼルス", unitedStates,
     34.078056, -118.474167, "Q731126"},
    {"lacma", "Los Angeles County Museum of Art", "ロサンゼルス・カウンティ美術館", "Los Angeles", "ロサンゼルス",
     unitedStates, 34.063889, -118.359167, "Q1641836"},
    {"detroit-institute-of-arts", "Detroit Institute of Arts", "デトロイト美術館", "Detroit", "デトロイト",
     unitedStates, 42.359444, -83.064722, "Q1201549"},
    {"walters-art-museum", "Walters Art Museum", "ウォルターズ美術館", "Baltimore", "ボルチモア", unitedStates, 39.2965,
     -76.6158, "Q210081"},
    {"nelson-atkins-museum-of-art", "Nelson-Atkins Museum of Art", "ネルソン・アトキンス美術館", "Kansas City",
     "カンザスシティ", unitedStates, 39.0448, -94.5808, "Q1976985"},
    {"clark-art-institute", "Clark Art Institute", "クラーク美術館", "Williamstown", "ウィリアムズタウン", unitedStates,
     42.707778, -73.213611, "Q1465805"},
    {"barnes-foundation", "Barnes Foundation", "バーンズ財団", "Philadelphia", "フィラデルフィア", unitedStates,
     39.9606, -75.1727, "Q808462"},
    {"buffalo-akg", "Buffalo AKG Art Museum", "バッファローAKG美術館", "Buffalo", "バッファロー", unitedStates,
     42.93245, -78.87563, "Q1970945"},
    {"crystal-bridges", "Crystal Bridges Museum of American Art", "クリスタル・ブリッジズ・アメリカ美術館",
     "Bentonville", "ベントンビル", unitedStates, 36.3822, -94.2026, "Q1142334"},
    {"freer-gallery-of-art", "Freer Gallery of Art", "フリーア美術館", "Washington, D.C.", "ワシントンD.C.",
     unitedStates, 38.8881, -77.0269, "Q1075126"},
    {"frick-collection", "Frick Collection", "フリック・コレクション", "New York", "ニューヨーク", unitedStates,
     40.7713, -73.9673, "Q682827"},
    {"guggenheim", "Solomon R. Guggenheim Museum", "ソロモン・R・グッゲンハイム美術館", "New York", "ニューヨーク",
     unitedStates, 40.783, -73.959, "Q201469"},
    {"huntington-library", "The Huntington Library, Art Museum, and Botanical Gardens", "ハンティントン・ライブラリー",
     "San Marino", "サンマリノ", unitedStates, 34.129, -118.1145, "Q1400558"},
    {"isabella-stewart-gardner-museum", "Isabella Stewart Gardner Museum", "イザベラ・スチュワート・ガードナー美術館",
     "Boston", "ボストン", unitedStates, 42.3383, -71.0991, "Q49135"},
    {"library-of-congress", "Library of Congress", "アメリカ議会図書館", "Washington, D.C.", "ワシントンD.C.",
     unitedStates, 38.8887, -77.0047, "Q131454"},
    {"new-york-historical-society", "New-York Historical Society", "ニューヨーク歴史協会", "New York", "ニューヨーク",
     unitedStates, 40.7794, -73.974, "Q1059456"},
    {"norton-simon-museum", "Norton Simon Museum", "ノートン・サイモン美術館", "Pasadena", "パサデナ", unitedStates,
     34.1462, -118.1592, "Q1752085"},
    {"phoenix-art-museum", "Phoenix Art Museum", "フェニックス美術館", "Phoenix", "フェニックス", unitedStates, 33.4673,
     -112.0726, "Q977015"},
    {"saint-louis-art-museum", "Saint Louis Art Museum", "セントルイス美術館", "St. Louis", "セントルイス",
     unitedStates, 38.6394, -90.2948, "Q1760539"},
    {"smithsonian-american-art-museum", "Smithsonian American Art Museum", "スミソニアン・アメリカ美術館",
     "Washington, D.C.", "ワシントンD.C.", unitedStates, 38.8977, -77.0229, "Q1192305"},
    {"yale-university-art-gallery", "Yale University Art Gallery", "イェール大学美術館", "New Haven", "ニューヘイブン",
     unitedStates, 41.3083, -72.931, "Q1568434"},
    {"neue-galerie", "Neue Galerie New York", "ノイエ・ギャラリー", "New York", "ニューヨーク", unitedStates, 40.7813,
     -73.9603, "enwiki:Neue_Galerie_New_York"},
    {"phillips-collection", "Phillips Collection", "フィリップス・コレクション", "Washington, D.C.", "ワシントンD.C.",
     unitedStates, 38.9115, -77.0469, "enwiki:The_Phillips_Collection"},
    {"birmingham-museum-of-art", "Birmingham Museum of Art", "バーミングハム美術館", "Birmingham, Alabama",
     "アラバマ州バーミングハム", unitedStates, 33.5219, -86.8102, "enwiki:Birmingham_Museum_of_Art"},
    {"butler-institute", "Butler Institute of American Art", "バトラー・アメリカ美術研究所", "Youngstown",
     "ヤングスタウン", unitedStates, 41.1065, -80.6478, "enwiki:Butler_Institute_of_American_Art"},
    {"honolulu-museum-of-art", "Honolulu Museum of Art", "ホノルル美術館", "Honolulu", "ホノルル", unitedStates,
     21.3033, -157.8501, "enwiki:Honolulu_Museum_of_Art"},
    // Puerto Rico
    {"museo-de-arte-de-ponce", "Museo de Arte de Ponce", "ポンセ美術館", "Ponce", "ポンセ", puertoRico, 18.007,
     -66.6125, "Q3137182"},
    // Canada
    {"national-gallery-of-canada", "National Gallery of Canada", "カナダ国立美術館", "Ottawa", "オタワ", canada,
     45.4295, -75.6989, "Q1068063"},
    // Australia
    {"art-gallery-of-south-australia", "Art Gallery of South Australia", "南オーストラリア美術館", "Adelaide",
     "アデレード", australia, -34.9206, 138.6039, "Q705557"},
    {"national-gallery-of-victoria", "National Gallery of Victoria", "ビクトリア国立美術館", "Melbourne", "メルボルン",
     australia, -37.8226, 144.9689, "Q1464509"},
    // France
    {"louvre", "Musée du Louvre", "ルーヴル美術館", "Paris", "パリ", france, 48.861111, 2.335833, "Q19675"},
    {"musee-dorsay", "Musée d'Orsay", "オルセー美術館", "Paris", "パリ", france, 48.859972, 2.326527, "Q23402"},
    {"musee-jacquemart-andre", "Musée Jacquemart-André", "ジャックマール＝アンドレ美術館", "Paris", "パリ", france,
     48.8755, 2.3105, "Q1165526"},
    {"musee-conde", "Musée Condé", "コンデ美術館", "Chantilly", "シャンティイ", france, 49.1939, 2.4856, "Q1236032"},
    {"centre-pompidou", "Centre Pompidou", "ポンピドゥー・センター", "Paris", "パリ", france, 48.8607, 2.3522,
     "Q178065"},
    {"versailles", "Palace of Versailles", "ヴェルサイユ宮殿", "Versailles", "ヴェルサイユ", france, 48.8049, 2.1204,
     "Q2946"},
    {"bibliotheque-nationale-de-france", "Bibliothèque nationale de France", "フランス国立図書館", "Paris", "パリ",
     france, 48.8336, 2.3758, "Q193563"},
    {"musee-des-beaux-arts-de-bordeaux", "Musée des Beaux-Arts de Bordeaux", "ボルドー美術館", "Bordeaux", "ボルドー",
     france, 44.8374, -0.581, "Q954222"},
    {"musee-marmottan-monet", "Musée Marmottan Monet", "マルモッタン・モネ美術館", "Paris", "パリ", france, 48.8592,
     2.2673, "Q1327886"},
    {"musee-fabre", "Musée Fabre", "ファーブル美術館", "Montpellier", "モンペリエ", france, 43.6115, 3.88,
     "enwiki:Mus%C3%A9e_Fabre"},
    {"chateau-de-malmaison", "Château de Malmaison", "マルメゾン城", "Rueil-Malmaison", "リュエイユ＝マルメゾン",
     france, 48.8708, 2.1669, "enwiki:Ch%C3%A2teau_de_Malmaison"},
    // Netherlands
    {"rijksmuseum", "Rijksmuseum", "アムステルダム国立美術館", "Amsterdam", "アムステルダム", netherlands, 52.36,
     4.885278, "Q190804"},
    {"van-gogh-museum", "Van Gogh Museum", "ファン・ゴッホ美術館", "Amsterdam", "アムステルダム", netherlands,
     52.358333, 4.881111, "Q224124"},
    {"mauritshuis", "Mauritshuis", "マウリッツハイス美術館", "The Hague", "デン・ハーグ", netherlands, 52.080389,
     4.314306, "Q221092"},
    {"kroller-muller-museum", "Kröller-Müller Museum", "クレラー・ミュラー美術館", "Otterlo", "オッテルロー",
     netherlands, 52.095833, 5.816944, "Q1051928"},
    {"museum-boijmans-van-beuningen", "Museum Boijmans Van Beuningen", "ボイマンス・ファン・ベーニンゲン美術館",
     "Rotterdam", "ロッテルダム", netherlands, 51.9142, 4.4733, "Q679527"},
    {"frans-hals-museum", "Frans Hals Museum", "フランス・ハルス美術館", "Haarlem", "ハールレム", netherlands, 52.37667,
     4.63333, "Q574961"},
    {"kunstmuseum-den-haag", "Kunstmuseum Den Haag", "デン・ハーグ美術館", "The Hague", "デン・ハーグ", netherlands,
     52.08972, 4.28056, "Q1499958"},
    // United Kingdom
    {"national-gallery-london", "National Gallery", "ナショナル・ギャラリー", "London", "ロンドン", unitedKingdom,
     51.508611, -0.128333, "Q180788"},
    {"tate-britain", "Tate Britain", "テート・ブリテン", "London", "ロンドン", unitedKingdom, 51.491111, -0.127222,
     "Q195436"},
    {"tate-modern", "Tate Modern", "テート・モダン", "London", "ロンドン", unitedKingdom, 51.507778, -0.099444,
     "Q193375"},
    {"victoria-and-albert-museum", "Victoria and Albert Museum", "ヴィクトリア・アンド・アルバート博物館", "London",
     "ロンドン", unitedKingdom, 51.496667, -0.171944, "Q213322"},
    {"scottish-national-gallery", "Scottish National Gallery", "スコットランド国立美術館", "Edinburgh", "エディンバラ",
     unitedKingdom, 55.950833, -3.195833, "Q2051997"},
    {"fitzwilliam-museum", "Fitzwilliam Museum", "フィッツウィリアム美術館", "Cambridge", "ケンブリッジ", unitedKingdom,
     52.200278, 0.119722, "Q1421440"},
    {"courtauld-gallery", "Courtauld Gallery", "コートールド・ギャラリー", "London", "ロンドン", unitedKingdom,
     51.51175, -0.117472, "Q12110695"},
    {"wallace-collection", "Wallace Collection", "ウォレス・コレクション", "London", "ロンドン", unitedKingdom, 51.5175,
     -0.153, "Q1327919"},
    {"national-portrait-gallery-london", "National Portrait Gallery", "ナショナル・ポートレート・ギャラリー", "London",
     "ロンドン", unitedKingdom, 51.5094, -0.1281, "Q238587"},
    {"manchester-art-gallery", "Manchester Art Gallery", "マンチェスター美術館", "Manchester", "マンチェスター",
     unitedKingdom, 53.4789, -2.2412, "Q2638817"},
    {"bristol-museum", "Bristol Museum & Art Gallery", "ブリストル美術館", "Bristol", "ブリストル", unitedKingdom,
     51.456, -2.6054, "Q4968867"},
    {"apsley-house", "Apsley House", "アプスリー・ハウス", "London", "ロンドン", unitedKingdom, 51.5034, -0.1517,
     "enwiki:Apsley_House"},
    {"kenwood-house", "Kenwood House", "ケンウッド・ハウス", "London", "ロンドン", unitedKingdom, 51.5713, -0.1676,
     "enwiki:Kenwood_House"},
    {"keble-college", "Keble College", "キーブル・カレッジ", "Oxford", "オックスフォード", unitedKingdom, 51.7589,
     -1.2577, "enwiki:Keble_College,_Oxford"},
    {"lady-lever-art-gallery", "Lady Lever Art Gallery", "レディ・リーヴァー美術館", "Port Sunlight",
     "ポート・サンライト", unitedKingdom, 53.3557, -2.9992, "enwiki:Lady_Lever_Art_Gallery"},
    // Ireland
    {"national-gallery-of-ireland", "National Gallery of Ireland", "アイルランド国立美術館", "Dublin", "ダブリン",
     ireland, 53.3409, -6.2525, "Q2018379"},
    // Spain
    {"prado", "Museo del Prado", "プラド美術館", "Madrid", "マドリード", spain, 40.413889, -3.6925, "Q160112"},
    {"thyssen-bornemisza", "Museo Nacional Thyssen-Bornemisza", "ティッセン＝ボルネミッサ美術館", "Madrid",
     "マドリード", spain, 40.416111, -3.695, "Q176251"},
    {"mnac", "Museu Nacional d'Art de Catalunya", "カタルーニャ美術館", "Barcelona", "バルセロナ", spain, 41.368611,
     2.153611, "Q861252"},
    {"santo-tome-toledo", "Church of Santo Tomé", "サント・トメ教会", "Toledo", "トレド", spain, 39.856, -4.0269,
     "enwiki:Church_of_Santo_Tom%C3%A9,_Toledo"},
    // Italy
    {"uffizi", "Uffizi Gallery", "ウフィツィ美術館", "Florence", "フィレンツェ", italy, 43.768611, 11.255556, "Q51252"},
    {"accademia-carrara", "Accademia Carrara", "アカデミア・カラーラ", "Bergamo", "ベルガモ", italy, 45.7042, 9.6758,
     "Q338367"},
    {"galleria-sabauda", "Galleria Sabauda", "サバウダ美術館", "Turin", "トリノ", italy, 45.0735, 7.6857, "Q2245152"},
    {"galleria-borghese", "Galleria Borghese", "ボルゲーゼ美術館", "Rome", "ローマ", italy, 41.9142, 12.4921,
     "Q841506"},
    {"capodimonte", "Museo di Capodimonte", "カポディモンテ美術館", "Naples", "ナポリ", italy, 40.867, 14.2504,
     "Q290549"},
    {"pinacoteca-di-brera", "Pinacoteca di Brera", "ブレラ美術館", "Milan", "ミラノ", italy, 45.4719, 9.188, "Q150066"},
    {"gallerie-dell-accademia", "Gallerie dell'Accademia", "アカデミア美術館", "Venice", "ヴェネツィア", italy, 45.4311,
     12.3281, "Q338330"},
    {"scrovegni-chapel", "Scrovegni Chapel", "スクロヴェーニ礼拝堂", "Padua", "パドヴァ", italy, 45.4117, 11.8795,
     "Q963954"},
    {"santa-maria-delle-grazie", "Santa Maria delle Grazie", "サンタ・マリア・デッレ・グラツィエ修道院", "Milan",
     "ミラノ", italy, 45.46583, 9.17111, "Q244952"},
    {"san-luigi-dei-francesi", "San Luigi dei Francesi", "サン・ルイージ・デイ・フランチェージ聖堂", "Rome", "ローマ",
     italy, 41.8995, 12.4746, "enwiki:San_Luigi_dei_Francesi"},
    {"villa-farnesina", "Villa Farnesina", "ヴィッラ・ファルネジーナ", "Rome", "ローマ", italy, 41.8933, 12.4676,
     "enwiki:Villa_Farnesina"},
    {"santa-felicita", "Santa Felicita", "サンタ・フェリチタ聖堂", "Florence", "フィレンツェ", italy, 43.7668, 11.2527,
     "enwiki:Santa_Felicita,_Florence"},
    {"san-zaccaria", "San Zaccaria", "サン・ザッカリア聖堂", "Venice", "ヴェネツィア", italy, 45.4344, 12.343,
     "enwiki:San_Zaccaria,_Venice"},
    {"san-giorgio-maggiore", "San Giorgio Maggiore", "サン・ジョルジョ・マッジョーレ聖堂", "Venice", "ヴェネツィア",
     italy, 45.4292, 12.3433, "enwiki:San_Giorgio_Maggiore_(church),_Venice"},
    {"galleria-doria-pamphilj", "Galleria Doria Pamphilj", "ドーリア・パンフィーリ美術館", "Rome", "ローマ", italy,
     41.898, 12.4818, "enwiki:Doria_Pamphilj_Gallery"},
    // The chapel is in the right transept of the church; the point and page are the church's.
    {"brancacci-chapel", "Brancacci Chapel, Santa Maria del Carmine",
     "サンタ・マリア・デル・カルミネ聖堂ブランカッチ礼拝堂", "Florence", "フィレンツェ", italy, 43.7679, 11.2438,
     "enwiki:Santa_Maria_del_Carmine,_Florence"},
    // The museum fills the unfinished nave of the cathedral's planned extension; the page is the cathedral's.
    {"museo-dell-opera-del-duomo-siena", "Museo dell'Opera del Duomo", "シエナ大聖堂付属美術館", "Siena", "シエナ",
     italy, 43.3177, 11.3289, "enwiki:Siena_Cathedral"},
    {"palazzo-pubblico-siena", "Palazzo Pubblico", "シエナ市庁舎（プッブリコ宮）", "Siena", "シエナ", italy, 43.3187,
     11.3323, "enwiki:Palazzo_Pubblico"},
    // The gallery is housed in the Ducal Palace; the page is the palace's.
    {"galleria-nazionale-delle-marche", "Galleria Nazionale delle Marche", "マルケ国立美術館", "Urbino", "ウルビーノ",
     italy, 43.7244, 12.6363, "enwiki:Ducal_Palace,_Urbino"},
    // Vatican City
    {"vatican-museums", "Vatican Museums", "ヴァチカン美術館", "Vatican City", "バチカン市国", vaticanCity, 41.9065,
     12.4536, "Q182955"},
    // Austria
    {"kunsthistorisches-museum", "Kunsthistorisches Museum", "ウィーン美術史美術館", "Vienna", "ウィーン", austria,
     48.203611, 16.361667, "Q95569"},
    {"belvedere", "Belvedere", "ベルヴェデーレ宮殿", "Vienna", "ウィーン", austria, 48.191389, 16.380833, "Q303139"},
    {"albertina", "Albertina", "アルベルティーナ美術館", "Vienna", "ウィーン", austria, 48.2047, 16.3682, "Q371908"},
    {"leopold-museum", "Leopold Museum", "レオポルド美術館", "Vienna", "ウィーン", austria, 48.2026, 16.3591, "Q59435"},
    // Germany
    {"alte-pinakothek", "Alte Pinakothek", "アルテ・ピナコテーク", "Munich", "ミュンヘン", germany, 48.148333,
     11.570278, "Q154568"},
    {"gemaldegalerie-berlin", "Gemäldegalerie", "ベルリン絵画館", "Berlin", "ベルリン", germany, 52.508333, 13.365,
     "Q165631"},
    {"stadel-museum", "Städel Museum", "シュテーデル美術館", "Frankfurt", "フランクフルト", germany, 50.103056,
     8.673889, "Q163804"},
    {"wallraf-richartz-museum", "Wallraf-Richartz-Museum", "ヴァルラフ・リヒャルツ美術館", "Cologne", "ケルン", germany,
     50.9377, 6.9589, "Q700959"},
    {"hamburger-kunsthalle", "Hamburger Kunsthalle", "ハンブルク美術館", "Hamburg", "ハンブルク", germany, 53.5556,
     10.0031, "Q169542"},
    {"alte-nationalgalerie", "Alte Nationalgalerie", "旧ナショナルギャラリー", "Berlin", "ベルリン", germany, 52.52083,
     13.39806, "Q162111"},
    {"gemaldegalerie-alte-meister", "Gemäldegalerie Alte Meister", "ドレスデン国立古典絵画館", "Dresden", "ドレスデン",
     germany, 51.0536, 13.7336, "Q4890"},
    {"hessisches-landesmuseum", "Hessisches Landesmuseum Darmstadt", "ヘッセン州立博物館", "Darmstadt",
     "ダルムシュタット", germany, 49.8749, 8.6535, "Q452362"},
    {"schloss-weissenstein", "Schloss Weißenstein", "ヴァイセンシュタイン城", "Pommersfelden", "ポンマースフェルデン",
     germany, 49.7627, 10.8205, "enwiki:Schloss_Wei%C3%9Fenstein"},
    // Russia
    {"hermitage", "State Hermitage Museum", "エルミタージュ美術館", "Saint Petersburg", "サンクトペテルブルク", russia,
     59.940556, 30.314444, "Q132783"},
    {"pushkin-museum", "Pushkin State Museum of Fine Arts", "プーシキン美術館", "Moscow", "モスクワ", russia, 55.7473,
     37.605, "Q4872"},
    {"tretyakov-gallery", "State Tretyakov Gallery", "トレチャコフ美術館", "Moscow", "モスクワ", russia, 55.7414,
     37.6208, "Q183334"},
    {"russian-museum", "State Russian Museum", "国立ロシア美術館", "Saint Petersburg", "サンクトペテルブルク", russia,
     59.9386, 30.3323, "Q211043"},
    // Japan
    {"national-museum-of-western-art", "National Museum of Western Art", "国立西洋美術館", "Tokyo", "東京", japan,
     35.715357, 139.77585, "Q1362629"},
    {"tokyo-national-museum", "Tokyo National Museum", "東京国立博物館", "Tokyo", "東京", japan, 35.718889, 139.776389,
     "Q653433"},
    {"kyoto-national-museum", "Kyoto National Museum", "京都国立博物館", "Kyoto", "京都", japan, 34.989993, 135.773121,
     "Q147286"},
    {"ohara-museum-of-art", "Ohara Museum of Art", "大原美術館", "Kurashiki", "倉敷", japan, 34.59615, 133.77067,
     "Q2977589"},
    {"museum-of-the-imperial-collections", "Museum of the Imperial Collections, Sannomaru Shozokan", "皇居三の丸尚蔵館",
     "Tokyo", "東京", japan, 35.686302, 139.759247, "enwiki:Museum_of_the_Imperial_Collections"},
    {"tenri-central-library", "Tenri Central Library", "天理図書館", "Tenri", "天理", japan, 34.5947, 135.8463,
     "enwiki:Tenri_Central_Library"},
    // Belgium
    {"royal-museums-of-fine-arts-of-belgium", "Royal Museums of Fine Arts of Belgium", "ベルギー王立美術館", "Brussels",
     "ブリュッセル", belgium, 50.841667, 4.358056, "Q377500"},
    {"groeningemuseum", "Groeningemuseum", "グルーニング美術館", "Bruges", "ブルッヘ", belgium, 51.20528, 3.22667,
     "Q1948674"},
    {"st-bavo-cathedral", "Saint Bavo's Cathedral", "シント・バーフ大聖堂", "Ghent", "ヘント", belgium, 51.0534, 3.727,
     "Q938154"},
    {"antwerp-cathedral", "Cathedral of Our Lady", "アントウェルペン聖母大聖堂", "Antwerp", "アントウェルペン", belgium,
     51.2202, 4.4013, "enwiki:Cathedral_of_Our_Lady_(Antwerp)"},
    // Switzerland
    {"kunsthaus-zurich", "Kunsthaus Zürich", "チューリッヒ美術館", "Zurich", "チューリッヒ", switzerland, 47.3702,
     8.5484, "Q685038"},
    {"kunstmuseum-basel", "Kunstmuseum Basel", "バーゼル市立美術館", "Basel", "バーゼル", switzerland, 47.553903,
     7.594294, "Q194626"},
    // Denmark
    {"statens-museum-for-kunst", "National Gallery of Denmark", "デンマーク国立美術館", "Copenhagen", "コペンハーゲン",
     denmark, 55.688611, 12.578333, "Q671384"},
    {"ny-carlsberg-glyptotek", "Ny Carlsberg Glyptotek", "ニュー・カールスベア美術館", "Copenhagen", "コペンハーゲン",
     denmark, 55.6727, 12.5722, "Q1140507"},
    // Sweden
    {"nationalmuseum-stockholm", "Nationalmuseum", "スウェーデン国立美術館", "Stockholm", "ストックホルム", sweden,
     59.3294, 18.078, "Q842858"},
    {"gothenburg-museum-of-art", "Gothenburg Museum of Art", "ヨーテボリ美術館", "Gothenburg", "ヨーテボリ", sweden,
     57.69639, 11.98056, "Q1992004"},
    {"skokloster-castle", "Skokloster Castle", "スコークロステル城", "Skokloster", "スコークロステル", sweden, 59.7031,
     17.6214, "enwiki:Skokloster_Castle"},
    // Norway
    {"national-museum-norway", "National Museum of Art, Architecture and Design", "ノルウェー国立美術館", "Oslo",
     "オスロ", norway, 59.916136, 10.737542, "Q1132918"},
    // The Aula is the 1911 hall built onto Domus Media, the middle one of the
    // university's old buildings on Karl Johans gate; the page and the point
    // are those of the buildings.
    {"university-of-oslo-aula", "University of Oslo, Aula", "オスロ大学講堂", "Oslo", "オスロ", norway, 59.9154,
     10.7353, "nnwiki:Universitetsbygningane_ved_Karl_Johans_gate"},
    // Czech Republic
    {"national-gallery-prague", "National Gallery Prague", "プラハ国立美術館", "Prague", "プラハ", czechRepublic,
     50.10111, 14.4325, "Q1419555"},
    // South Korea
    {"leeum", "Leeum Museum of Art", "リウム美術館", "Seoul", "ソウル", southKorea, 37.5384, 126.999, "Q487498"},
    {"national-museum-of-korea", "National Museum of Korea", "韓国国立中央博物館", "Seoul", "ソウル", southKorea,
     37.524, 126.9803, "Q494407"},
    // The museum's historic Seoul house, Bohwagak in Seongbuk-dong.
    {"kansong-art-museum", "Kansong Art Museum", "澗松美術館", "Seoul", "ソウル", southKorea, 37.5937, 126.9974,
     "enwiki:Kansong_Art_Museum"},
    // Taiwan
    {"national-palace-museum", "National Palace Museum", "國立故宮博物院", "Taipei", "台北", taiwan, 25.1024, 121.5485,
     "Q540668"},
    // China
    {"palace-museum", "Palace Museum", "故宮博物院", "Beijing", "北京", china, 39.9163, 116.3972, "Q2047427"},
    // Poland
    {"czartoryski-museum", "Czartoryski Museum", "チャルトリスキ美術館", "Kraków", "クラクフ", poland, 50.0646, 19.9394,
     "enwiki:Czartoryski_Museum"},
    {"lancut-castle", "Łańcut Castle", "ワンツト城", "Łańcut", "ワンツト", poland, 50.0685, 22.2343,
     "enwiki:%C5%81a%C5%84cut_Castle"},
    {"national-museum-gdansk", "National Museum in Gdańsk", "グダニスク国立美術館", "Gdańsk", "グダニスク", poland,
     54.3436, 18.656, "enwiki:National_Museum,_Gda%C5%84sk"},
    // India
    {"national-gallery-of-modern-art-new-delhi", "National Gallery of Modern Art", "インド国立近代美術館", "New Delhi",
     "ニューデリー", india, 28.6096, 77.2344, "enwiki:National_Gallery_of_Modern_Art"},
    // The former Motibaug school in the Lakshmi Vilas Palace estate.
    {"maharaja-fateh-singh-museum", "Maharaja Fateh Singh Museum", "マハラジャ・ファテ・シン博物館", "Vadodara",
     "ヴァドーダラー", india, 22.2921, 73.1938, "enwiki:Maharaja_Fateh_Singh_Museum"},
};

// A museum whose works cannot be placed in one of its buildings stands at its
// town's centre, with the precision of a town: its own page documents the
// place and the town's page the coordinates.
struct CityMuseumRow {
    std::string_view key;
    std::string_view nameEn;
    std::string_view nameJa;
    const Town& town;
    std::string_view wikidata;  // the museum's page, as in MuseumRow
};

constexpr Town shenyang{"Shenyang", "瀋陽", china, 41.8057, 123.4315, "enwiki:Shenyang"};
constexpr Town hangzhou{"Hangzhou", "杭州", china, 30.2741, 120.1551, "enwiki:Hangzhou"};
constexpr Town thiruvananthapuram{"Thiruvananthapuram",       "ティルヴァナンタプラム", india, 8.5241, 76.9366,
                                  "enwiki:Thiruvananthapuram"};
constexpr Town winterthur{"Winterthur", "ヴィンタートゥール", switzerland, 47.4988, 8.7237, "enwiki:Winterthur"};

const CityMuseumRow cityMuseumRows[] = {
    // The museum left its building on Government Square for a new one in
    // Hunnan district; the published points for the new building lie more than
    // two kilometres apart.
    {"liaoning-provincial-museum", "Liaoning Provincial Museum", "遼寧省博物館", shenyang,
     "enwiki:Liaoning_Provincial_Museum"},
    // The museum has several sites in the city; the scroll is shown for about
    // a month a year at the Zhijiang site, whose published points lie more
    // than a kilometre apart.
    {"zhejiang-provincial-museum", "Zhejiang Provincial Museum", "浙江省博物館", hangzhou,
     "enwiki:Zhejiang_Provincial_Museum"},
    // The Raja Ravi Varma Art Gallery built beside it was meant for the Ravi
    // Varma paintings kept here, no source says which of the two shows them
    // now, and neither building has a published point.
    {"sri-chitra-art-gallery", "Sri Chitra Art Gallery", "シュリー・チトラ美術館", thiruvananthapuram,
     "enwiki:Sree_Chitra_Art_Gallery"},
    // The museum keeps its building on the Stadtgarten, a few hundred metres
    // from the old town's centre, but no published point for the building
    // could be checked.
    {"museum-oskar-reinhart", "Museum Oskar Reinhart", "オスカー・ラインハルト美術館", winterthur,
     "dewiki:Museum_Oskar_Reinhart"},
};

// Second identifiers under which catalog records may name a museum: the
// hyphenated lower-case form of its full name.
const std::pair<std::string_view, std::string_view> aliasRows[] = {
    {"museum-of-modern-art", "moma"},
    {"metropolitan-museum-of-art", "met"},
    {"national-gallery", "national-gallery-london"},
    {"museo-del-prado", "prado"},
    {"uffizi-gallery", "uffizi"},
    {"mus-e-d-orsay", "musee-dorsay"},
    {"mus-e-du-louvre", "louvre"},
    {"j-paul-getty-museum", "getty-museum"},
    {"los-angeles-county-museum-of-art", "lacma"},
    {"museum-of-fine-arts-boston", "mfa-boston"},
    {"state-hermitage-museum", "hermitage"},
    {"kr-ller-m-ller-museum", "kroller-muller-museum"},
    {"st-del-museum", "stadel-museum"},
};

Url constantUrl(std::string_view text) {
    if (auto url = Url::parse(text)) return *url;
    throw std::logic_error("malformed constant URL: " + std::string(text));
}

// A Wikipedia's database name: its language code (letters, '_' for a
// hyphen) followed by "wiki", as in "enwiki", "nnwiki" or "zh_yuewiki".
bool isWikipediaSite(std::string_view site) {
    constexpr std::string_view suffix = "wiki";
    return site.size() > suffix.size() && site.ends_with(suffix) &&
           site.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string_view::npos;
}

Url wikidataPage(std::string_view entity) {
    std::string text(wikidataPrefix);
    if (const auto colon = entity.find(':'); colon != std::string_view::npos) {
        const std::string_view site = entity.substr(0, colon);
        const std::string_view title = entity.substr(colon + 1);
        if (!isWikipediaSite(site)) throw std::logic_error("not a Wikipedia site: " + std::string(site));
        if (title.empty()) throw std::logic_error("Wikipedia article without a title");
        text += itemByTitle;
        text += site;
        text += '/';
        text += title;
    } else {
        text += entity;
    }
    return constantUrl(text);
}

std::string joined(std::string_view a, std::string_view separator, std::string_view b) {
    std::string out(a);
    out += separator;
    out += b;
    return out;
}

ArtworkPlaceTables buildTables() {
    ArtworkPlaceTables tables;
    for (const CreationRow& row : creationRows) {
        ArtworkPlace place{
            .id = std::string(row.placeID),
            .kind = ArtworkPlace::Kind::creation,
            .name = {std::string(row.town.en), std::string(row.town.ja)},
            .locality = {joined(row.town.country.en, " · ", "City area"),
                         joined(row.town.country.ja, " · ", "都市単位の位置")},
            .latitude = row.town.latitude,
            .longitude = row.town.longitude,
            .precision = ArtworkPlace::Precision::city,
            .sourceURL = constantUrl(row.sourceURL),
            .coordinateSourceURL = wikidataPage(row.town.wikidata),
        };
        tables.creationPlaces.emplace(std::string(row.artworkID), std::move(place));
    }
    for (const MuseumRow& row : museumRows) {
        const Url page = wikidataPage(row.wikidata);
        ArtworkPlace place{
            .id = std::string(row.key),
            .kind = ArtworkPlace::Kind::collection,
            .name = {std::string(row.nameEn), std::string(row.nameJa)},
            .locality = {joined(row.cityEn, ", ", row.country.en), joined(row.cityJa, "、", row.country.ja)},
            .latitude = row.latitude,
            .longitude = row.longitude,
            .precision = ArtworkPlace::Precision::building,
            .sourceURL = page,
            .coordinateSourceURL = page,
        };
        tables.collectionPlaces.emplace(std::string(row.key), std::move(place));
    }
    for (const CityMuseumRow& row : cityMuseumRows) {
        ArtworkPlace place{
            .id = std::string(row.key),
            .kind = ArtworkPlace::Kind::collection,
            .name = {std::string(row.nameEn), std::string(row.nameJa)},
            .locality = {joined(row.town.en, ", ", row.town.country.en),
                         joined(row.town.ja, "、", row.town.country.ja)},
            .latitude = row.town.latitude,
            .longitude = row.town.longitude,
            .precision = ArtworkPlace::Precision::city,
            .sourceURL = wikidataPage(row.wikidata),
            .coordinateSourceURL = wikidataPage(row.town.wikidata),
        };
        tables.collectionPlaces.emplace(std::string(row.key), std::move(place));
    }
    for (const auto& [alias, key] : aliasRows) tables.museumAliases.emplace(std::string(alias), std::string(key));
    return tables;
}

}  // namespace

const ArtworkPlaceTables& artworkPlaceTables() {
    static const ArtworkPlaceTables tables = buildTables();
    return tables;
}

}  // namespace ovra::content
