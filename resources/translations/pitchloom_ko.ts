<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>Application</name>
    <message>
        <source>Tonquill Pitchloom is running</source>
        <translation>톤퀼 피치룸이 이미 실행 중입니다.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Information</source>
        <translation>알림</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;Open File...	Ctrl+O</source>
        <translation>파일 열기(&amp;O)...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Empty List	Ctrl+E</source>
        <translation>목록 비우기(&amp;E)	Ctrl+E</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>끝내기(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Start	SPACE</source>
        <translation>시작(&amp;S)	SPACE</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>취소(&amp;N)</translation>
    </message>
    <message>
        <source>Converting &amp;List	Ctrl+L</source>
        <translation>변환 목록(&amp;L)	Ctrl+L</translation>
    </message>
    <message>
        <source>Always on &amp;Top</source>
        <translation>항상 위에(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;MIDI Option...	Ctrl+M</source>
        <translation>MIDI 옵션(&amp;M)...	Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Preference...	Ctrl+P</source>
        <translation>환경 설정(&amp;P)...	Ctrl+P</translation>
    </message>
    <message>
        <source>&amp;Help...	F1</source>
        <translation>도움말(&amp;H)...	F1</translation>
    </message>
    <message>
        <source>&amp;Tip of the Day...</source>
        <translation>오늘의 팁(&amp;T)...</translation>
    </message>
    <message>
        <source>Online &amp;Information...</source>
        <translation>온라인 제품 정보(&amp;I)...</translation>
    </message>
    <message>
        <source>Online &amp;FAQ...</source>
        <translation>온라인 자주 묻는 질문(&amp;F)...</translation>
    </message>
    <message>
        <source>Online &amp;User&apos;s Forum...</source>
        <translation>온라인 사용자 포럼(&amp;U)...</translation>
    </message>
    <message>
        <source>Online &amp;Check Update...</source>
        <translation>온라인 업데이트 확인(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;About Tonquill Pitchloom...</source>
        <translation>톤퀼 피치룸 정보(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Resume	SPACE</source>
        <translation>계속(&amp;R)	SPACE</translation>
    </message>
    <message>
        <source>&amp;Pause	SPACE</source>
        <translation>일시 정지(&amp;P)	SPACE</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>변환(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>보기(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>옵션(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Tonquill Pitchloom</source>
        <translation>톤퀼 피치룸</translation>
    </message>
    <message>
        <source>Unsupported wave format</source>
        <translation>지원하지 않는 웨이브 형식</translation>
    </message>
    <message>
        <source>Cannot save</source>
        <translation>저장할 수 없음</translation>
    </message>
    <message>
        <source>This is not a wave file</source>
        <translation>웨이브 파일이 아님</translation>
    </message>
    <message>
        <source>Cannot create temporary files</source>
        <translation>임시 파일을 만들 수 없음</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>읽을 수 없음</translation>
    </message>
    <message>
        <source>Cannot create frame buffer</source>
        <translation>프레임 버퍼를 만들 수 없음</translation>
    </message>
    <message>
        <source>Memory allocation failure</source>
        <translation>메모리 할당 실패</translation>
    </message>
    <message>
        <source>Memory lock failure</source>
        <translation>메모리 잠금 실패</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>대기 중</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>변환 중</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>Tonquill Pitchloom Converting List</source>
        <translation>톤퀼 피치룸 변환 목록</translation>
    </message>
    <message>
        <source>Wave file</source>
        <translation>웨이브 파일</translation>
    </message>
    <message>
        <source>Wave file path</source>
        <translation>웨이브 파일 경로</translation>
    </message>
    <message>
        <source>MIDI file</source>
        <translation>MIDI 파일</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>악기</translation>
    </message>
    <message>
        <source>MIDI file path</source>
        <translation>MIDI 파일 경로</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>피아노</translation>
    </message>
    <message>
        <source>Chromatic Percussion</source>
        <translation>크로매틱 퍼커션</translation>
    </message>
    <message>
        <source>Organ</source>
        <translation>오르간</translation>
    </message>
    <message>
        <source>Guitar</source>
        <translation>기타</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>베이스</translation>
    </message>
    <message>
        <source>Orchestra</source>
        <translation>오케스트라</translation>
    </message>
    <message>
        <source>Ensemble</source>
        <translation>앙상블</translation>
    </message>
    <message>
        <source>Brass</source>
        <translation>금관악기</translation>
    </message>
    <message>
        <source>Reed</source>
        <translation>리드</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>파이프</translation>
    </message>
    <message>
        <source>Synth Lead</source>
        <translation>신스 리드</translation>
    </message>
    <message>
        <source>Synth Pad</source>
        <translation>신스 패드</translation>
    </message>
    <message>
        <source>Synth SFX</source>
        <translation>신스 효과</translation>
    </message>
    <message>
        <source>Ethnic</source>
        <translation>민속 악기</translation>
    </message>
    <message>
        <source>Percussive</source>
        <translation>타악기</translation>
    </message>
    <message>
        <source>Sound Effects</source>
        <translation>효과음</translation>
    </message>
    <message>
        <source>001 Acoustic Grand Piano</source>
        <translation>001 어쿠스틱 그랜드 피아노</translation>
    </message>
    <message>
        <source>002 Bright Acoustic Piano</source>
        <translation>002 브라이트 어쿠스틱 피아노</translation>
    </message>
    <message>
        <source>003 Electric Grand Piano</source>
        <translation>003 일렉트릭 그랜드 피아노</translation>
    </message>
    <message>
        <source>004 Honky-tonk Piano</source>
        <translation>004 홍키통크 피아노</translation>
    </message>
    <message>
        <source>005 Electric Piano 1</source>
        <translation>005 일렉트릭 피아노 1</translation>
    </message>
    <message>
        <source>006 Electric Piano 2</source>
        <translation>006 일렉트릭 피아노 2</translation>
    </message>
    <message>
        <source>007 Harpsichord</source>
        <translation>007 하프시코드</translation>
    </message>
    <message>
        <source>008 Clavinet</source>
        <translation>008 클라비넷</translation>
    </message>
    <message>
        <source>009 Celesta</source>
        <translation>009 첼레스타</translation>
    </message>
    <message>
        <source>010 Glockenspiel</source>
        <translation>010 글로켄슈필</translation>
    </message>
    <message>
        <source>011 Music Box</source>
        <translation>011 뮤직 박스</translation>
    </message>
    <message>
        <source>012 Vibraphone</source>
        <translation>012 비브라폰</translation>
    </message>
    <message>
        <source>013 Marimba</source>
        <translation>013 마림바</translation>
    </message>
    <message>
        <source>014 Xylophone</source>
        <translation>014 실로폰</translation>
    </message>
    <message>
        <source>015 Tubular Bells</source>
        <translation>015 튜뷸러 벨</translation>
    </message>
    <message>
        <source>016 Dulcimer</source>
        <translation>016 덜시머</translation>
    </message>
    <message>
        <source>017 Drawbar Organ</source>
        <translation>017 드로바 오르간</translation>
    </message>
    <message>
        <source>018 Percussive Organ</source>
        <translation>018 퍼커시브 오르간</translation>
    </message>
    <message>
        <source>019 Rock Organ</source>
        <translation>019 록 오르간</translation>
    </message>
    <message>
        <source>020 Church Organ</source>
        <translation>020 교회 오르간</translation>
    </message>
    <message>
        <source>021 Reed Organ</source>
        <translation>021 리드 오르간</translation>
    </message>
    <message>
        <source>022 Accordion</source>
        <translation>022 아코디언</translation>
    </message>
    <message>
        <source>023 Harmonica</source>
        <translation>023 하모니카</translation>
    </message>
    <message>
        <source>024 Tango Accordion</source>
        <translation>024 탱고 아코디언</translation>
    </message>
    <message>
        <source>025 Acoustic Guitar (nylon)</source>
        <translation>025 어쿠스틱 기타 (나일론)</translation>
    </message>
    <message>
        <source>026 Acoustic Guitar (steel)</source>
        <translation>026 어쿠스틱 기타 (스틸)</translation>
    </message>
    <message>
        <source>027 Electric Guitar (jazz)</source>
        <translation>027 일렉트릭 기타 (재즈)</translation>
    </message>
    <message>
        <source>028 Electric Guitar (clean)</source>
        <translation>028 일렉트릭 기타 (클린)</translation>
    </message>
    <message>
        <source>029 Electric Guitar (muted)</source>
        <translation>029 일렉트릭 기타 (뮤트)</translation>
    </message>
    <message>
        <source>030 Overdriven Guitar</source>
        <translation>030 오버드라이브 기타</translation>
    </message>
    <message>
        <source>031 Distortion Guitar</source>
        <translation>031 디스토션 기타</translation>
    </message>
    <message>
        <source>032 Guitar Harmonics</source>
        <translation>032 기타 하모닉스</translation>
    </message>
    <message>
        <source>033 Acoustic Bass</source>
        <translation>033 어쿠스틱 베이스</translation>
    </message>
    <message>
        <source>034 Electric Bass (finger)</source>
        <translation>034 일렉트릭 베이스 (핑거)</translation>
    </message>
    <message>
        <source>035 Electric Bass (pick)</source>
        <translation>035 일렉트릭 베이스 (피크)</translation>
    </message>
    <message>
        <source>036 Fretless Bass</source>
        <translation>036 프렛리스 베이스</translation>
    </message>
    <message>
        <source>037 Slap Bass 1</source>
        <translation>037 슬랩 베이스 1</translation>
    </message>
    <message>
        <source>038 Slap Bass 2</source>
        <translation>038 슬랩 베이스 2</translation>
    </message>
    <message>
        <source>039 Synth Bass 1</source>
        <translation>039 신스 베이스 1</translation>
    </message>
    <message>
        <source>040 Synth Bass 2</source>
        <translation>040 신스 베이스 2</translation>
    </message>
    <message>
        <source>041 Violin</source>
        <translation>041 바이올린</translation>
    </message>
    <message>
        <source>042 Viola</source>
        <translation>042 비올라</translation>
    </message>
    <message>
        <source>043 Cello</source>
        <translation>043 첼로</translation>
    </message>
    <message>
        <source>044 Contrabass</source>
        <translation>044 콘트라베이스</translation>
    </message>
    <message>
        <source>045 Tremolo Strings</source>
        <translation>045 트레몰로 스트링</translation>
    </message>
    <message>
        <source>046 Pizzicato Strings</source>
        <translation>046 피치카토 스트링</translation>
    </message>
    <message>
        <source>047 Orchestral Harp</source>
        <translation>047 오케스트라 하프</translation>
    </message>
    <message>
        <source>048 Timpani</source>
        <translation>048 팀파니</translation>
    </message>
    <message>
        <source>049 String Ensemble 1</source>
        <translation>049 스트링 앙상블 1</translation>
    </message>
    <message>
        <source>050 String Ensemble 2</source>
        <translation>050 스트링 앙상블 2</translation>
    </message>
    <message>
        <source>051 Synth Strings 1</source>
        <translation>051 신스 스트링 1</translation>
    </message>
    <message>
        <source>052 Synth Strings 2</source>
        <translation>052 신스 스트링 2</translation>
    </message>
    <message>
        <source>053 Choir Aahs</source>
        <translation>053 콰이어 아</translation>
    </message>
    <message>
        <source>054 Voice Oohs</source>
        <translation>054 보이스 우</translation>
    </message>
    <message>
        <source>055 Synth Voice</source>
        <translation>055 신스 보이스</translation>
    </message>
    <message>
        <source>056 Orchestra Hit</source>
        <translation>056 오케스트라 히트</translation>
    </message>
    <message>
        <source>057 Trumpet</source>
        <translation>057 트럼펫</translation>
    </message>
    <message>
        <source>058 Trombone</source>
        <translation>058 트롬본</translation>
    </message>
    <message>
        <source>059 Tuba</source>
        <translation>059 튜바</translation>
    </message>
    <message>
        <source>060 Muted Trumpet</source>
        <translation>060 뮤트 트럼펫</translation>
    </message>
    <message>
        <source>061 French Horn</source>
        <translation>061 프렌치 호른</translation>
    </message>
    <message>
        <source>062 Brass Section</source>
        <translation>062 브라스 섹션</translation>
    </message>
    <message>
        <source>063 Synth Brass 1</source>
        <translation>063 신스 브라스 1</translation>
    </message>
    <message>
        <source>064 Synth Brass 2</source>
        <translation>064 신스 브라스 2</translation>
    </message>
    <message>
        <source>065 Soprano Sax</source>
        <translation>065 소프라노 색소폰</translation>
    </message>
    <message>
        <source>066 Alto Sax</source>
        <translation>066 알토 색소폰</translation>
    </message>
    <message>
        <source>067 Tenor Sax</source>
        <translation>067 테너 색소폰</translation>
    </message>
    <message>
        <source>068 Baritone Sax</source>
        <translation>068 바리톤 색소폰</translation>
    </message>
    <message>
        <source>069 Oboe</source>
        <translation>069 오보에</translation>
    </message>
    <message>
        <source>070 English Horn</source>
        <translation>070 잉글리시 호른</translation>
    </message>
    <message>
        <source>071 Bassoon</source>
        <translation>071 바순</translation>
    </message>
    <message>
        <source>072 Clarinet</source>
        <translation>072 클라리넷</translation>
    </message>
    <message>
        <source>073 Piccolo</source>
        <translation>073 피콜로</translation>
    </message>
    <message>
        <source>074 Flute</source>
        <translation>074 플루트</translation>
    </message>
    <message>
        <source>075 Recorder</source>
        <translation>075 리코더</translation>
    </message>
    <message>
        <source>076 Pan Flute</source>
        <translation>076 팬플루트</translation>
    </message>
    <message>
        <source>077 Blown Bottle</source>
        <translation>077 병 불기</translation>
    </message>
    <message>
        <source>078 Shakuhachi</source>
        <translation>078 샤쿠하치</translation>
    </message>
    <message>
        <source>079 Whistle</source>
        <translation>079 휘파람</translation>
    </message>
    <message>
        <source>080 Ocarina</source>
        <translation>080 오카리나</translation>
    </message>
    <message>
        <source>081 Lead 1 (square)</source>
        <translation>081 리드 1 (사각파)</translation>
    </message>
    <message>
        <source>082 Lead 2 (sawtooth)</source>
        <translation>082 리드 2 (톱니파)</translation>
    </message>
    <message>
        <source>083 Lead 3 (calliope)</source>
        <translation>083 리드 3 (칼리오페)</translation>
    </message>
    <message>
        <source>084 Lead 4 (chiff)</source>
        <translation>084 리드 4 (치프)</translation>
    </message>
    <message>
        <source>085 Lead 5 (charang)</source>
        <translation>085 리드 5 (차랑)</translation>
    </message>
    <message>
        <source>086 Lead 6 (voice)</source>
        <translation>086 리드 6 (보이스)</translation>
    </message>
    <message>
        <source>087 Lead 7 (fifths)</source>
        <translation>087 리드 7 (5도)</translation>
    </message>
    <message>
        <source>088 Lead 8 (bass + lead)</source>
        <translation>088 리드 8 (베이스 + 리드)</translation>
    </message>
    <message>
        <source>089 Pad 1 (new age)</source>
        <translation>089 패드 1 (뉴에이지)</translation>
    </message>
    <message>
        <source>090 Pad 2 (warm)</source>
        <translation>090 패드 2 (웜)</translation>
    </message>
    <message>
        <source>091 Pad 3 (polysynth)</source>
        <translation>091 패드 3 (폴리신스)</translation>
    </message>
    <message>
        <source>092 Pad 4 (choir)</source>
        <translation>092 패드 4 (콰이어)</translation>
    </message>
    <message>
        <source>093 Pad 5 (bowed)</source>
        <translation>093 패드 5 (보우)</translation>
    </message>
    <message>
        <source>094 Pad 6 (metallic)</source>
        <translation>094 패드 6 (메탈릭)</translation>
    </message>
    <message>
        <source>095 Pad 7 (halo)</source>
        <translation>095 패드 7 (헤일로)</translation>
    </message>
    <message>
        <source>096 Pad 8 (sweep)</source>
        <translation>096 패드 8 (스윕)</translation>
    </message>
    <message>
        <source>097 FX 1 (rain)</source>
        <translation>097 효과 1 (빗소리)</translation>
    </message>
    <message>
        <source>098 FX 2 (soundtrack)</source>
        <translation>098 효과 2 (사운드트랙)</translation>
    </message>
    <message>
        <source>099 FX 3 (crystal)</source>
        <translation>099 효과 3 (크리스털)</translation>
    </message>
    <message>
        <source>100 FX 4 (atmosphere)</source>
        <translation>100 효과 4 (애트머스피어)</translation>
    </message>
    <message>
        <source>101 FX 5 (brightness)</source>
        <translation>101 효과 5 (브라이트니스)</translation>
    </message>
    <message>
        <source>102 FX 6 (goblin)</source>
        <translation>102 효과 6 (고블린)</translation>
    </message>
    <message>
        <source>103 FX 7 (echoes)</source>
        <translation>103 효과 7 (에코)</translation>
    </message>
    <message>
        <source>104 FX 8 (sci-fi)</source>
        <translation>104 효과 8 (SF)</translation>
    </message>
    <message>
        <source>105 Sitar</source>
        <translation>105 시타르</translation>
    </message>
    <message>
        <source>106 Banjo</source>
        <translation>106 밴조</translation>
    </message>
    <message>
        <source>107 Shamisen</source>
        <translation>107 샤미센</translation>
    </message>
    <message>
        <source>108 Koto</source>
        <translation>108 고토</translation>
    </message>
    <message>
        <source>109 Kalimba</source>
        <translation>109 칼림바</translation>
    </message>
    <message>
        <source>110 Bagpipe</source>
        <translation>110 백파이프</translation>
    </message>
    <message>
        <source>111 Fiddle</source>
        <translation>111 피들</translation>
    </message>
    <message>
        <source>112 Shanai</source>
        <translation>112 샤나이</translation>
    </message>
    <message>
        <source>113 Tinkle Bell</source>
        <translation>113 팅클 벨</translation>
    </message>
    <message>
        <source>114 Agogo</source>
        <translation>114 아고고</translation>
    </message>
    <message>
        <source>115 Steel Drums</source>
        <translation>115 스틸 드럼</translation>
    </message>
    <message>
        <source>116 Woodblock</source>
        <translation>116 우드블록</translation>
    </message>
    <message>
        <source>117 Taiko Drum</source>
        <translation>117 타이코 드럼</translation>
    </message>
    <message>
        <source>118 Melodic Tom</source>
        <translation>118 멜로딕 탐</translation>
    </message>
    <message>
        <source>119 Synth Drum</source>
        <translation>119 신스 드럼</translation>
    </message>
    <message>
        <source>120 Reverse Cymbal</source>
        <translation>120 리버스 심벌</translation>
    </message>
    <message>
        <source>121 Guitar Fret Noise</source>
        <translation>121 기타 프렛 노이즈</translation>
    </message>
    <message>
        <source>122 Breath Noise</source>
        <translation>122 숨소리</translation>
    </message>
    <message>
        <source>123 Seashore</source>
        <translation>123 파도 소리</translation>
    </message>
    <message>
        <source>124 Bird Tweet</source>
        <translation>124 새소리</translation>
    </message>
    <message>
        <source>125 Telephone Ring</source>
        <translation>125 전화벨</translation>
    </message>
    <message>
        <source>126 Helicopter</source>
        <translation>126 헬리콥터</translation>
    </message>
    <message>
        <source>127 Applause</source>
        <translation>127 박수 소리</translation>
    </message>
    <message>
        <source>128 Gun Shot</source>
        <translation>128 총소리</translation>
    </message>
    <message>
        <source>MIDI file open failure</source>
        <translation>MIDI 파일 열기 실패</translation>
    </message>
    <message>
        <source>MIDI file read failure</source>
        <translation>MIDI 파일 읽기 실패</translation>
    </message>
    <message>
        <source>MIDI file write failure</source>
        <translation>MIDI 파일 쓰기 실패</translation>
    </message>
    <message>
        <source>MIDI file close failure</source>
        <translation>MIDI 파일 닫기 실패</translation>
    </message>
</context>
<context>
    <name>Tips</name>
    <message>
        <source>Tonquill Pitchloom turns recordings of one melody - a voice singing or humming, one instrument playing - into MIDI files. It reads wave files of 44100 Hz, 16 bits, mono, and you can queue as many of them at once as you like.</source>
        <translation>톤퀼 피치룸은 노래하거나 허밍하는 목소리, 한 악기의 연주처럼 하나의 선율을 녹음한 파일을 MIDI 파일로 바꿔 줍니다. 44100 Hz, 16비트, 모노 웨이브 파일을 읽으며, 원하는 만큼 여러 파일을 한꺼번에 변환 목록에 넣을 수 있습니다.</translation>
    </message>
    <message>
        <source>Drag wave files from your file manager and drop them onto the main window or the conversion list to queue them. &quot;Always on Top&quot; keeps the small main window above your other windows while you work.</source>
        <translation>파일 관리자에서 웨이브 파일을 끌어다 메인 창이나 변환 목록에 놓으면 목록에 추가됩니다. &quot;항상 위에&quot;를 켜 두면 작업하는 동안 작은 메인 창이 다른 창들 위에 계속 보입니다.</translation>
    </message>
    <message>
        <source>Press Space to start converting. Press it again to pause the conversion, and once more to resume it.</source>
        <translation>Space 키를 누르면 변환을 시작합니다. 한 번 더 누르면 일시 정지하고, 다시 누르면 계속합니다.</translation>
    </message>
    <message>
        <source>Double-click a converted MIDI file in the conversion list to play it with your desktop&apos;s player. The LIST button of the main window shows and hides the conversion list.</source>
        <translation>변환 목록에서 변환된 MIDI 파일을 두 번 클릭하면 데스크톱의 재생 프로그램으로 들어 볼 수 있습니다. 메인 창의 LIST 단추를 누르면 변환 목록을 보이거나 숨깁니다.</translation>
    </message>
    <message>
        <source>Double-click the instrument of a waiting or converted job in the conversion list to choose another one. A converted job&apos;s MIDI file is changed at once.</source>
        <translation>변환 목록에서 대기 중이거나 변환이 끝난 작업의 악기를 두 번 클릭하면 다른 악기를 고를 수 있습니다. 변환이 끝난 작업은 MIDI 파일의 악기가 바로 바뀝니다.</translation>
    </message>
    <message>
        <source>Right-click rows of the conversion list and choose MIDI Option to give the selected waiting jobs their own channel, onset detection and brightness, without changing the defaults for new jobs.</source>
        <translation>변환 목록에서 작업을 선택하고 마우스 오른쪽 단추를 눌러 MIDI 옵션을 고르면, 새 작업의 기본값은 그대로 둔 채 선택한 대기 작업에만 채널, 음표 시작 감지, 밝기를 따로 정할 수 있습니다.</translation>
    </message>
    <message>
        <source>Ctrl+L shows and hides the conversion list.</source>
        <translation>Ctrl+L을 누르면 변환 목록을 보이거나 숨깁니다.</translation>
    </message>
    <message>
        <source>Alt+Del in the conversion list clears the jobs that failed. Double-click the error icon of a failed job to read what went wrong and what you can do about it.</source>
        <translation>변환 목록에서 Alt+Del을 누르면 실패한 작업을 지웁니다. 실패한 작업의 오류 아이콘을 두 번 클릭하면 무엇이 잘못되었고 어떻게 하면 되는지 볼 수 있습니다.</translation>
    </message>
    <message>
        <source>Jobs are converted in the order of the list, from the top. Select jobs and press Alt+Up or Alt+Down, or hold the Up and Down buttons below the list, to change their turn.</source>
        <translation>작업은 목록의 맨 위부터 차례대로 변환됩니다. 작업을 선택한 뒤 Alt+Up이나 Alt+Down을 누르거나 목록 아래의 위/아래 단추를 누르고 있으면 순서를 바꿀 수 있습니다.</translation>
    </message>
    <message>
        <source>JOBS on the main window counts the jobs in the list, DONE the converted ones. The main window also shows the file being converted, its instrument, the stage of the analysis and the time still needed.</source>
        <translation>메인 창의 JOBS는 목록에 있는 작업 수를, DONE은 변환을 마친 작업 수를 보여 줍니다. 메인 창에는 변환 중인 파일과 그 악기, 분석 단계, 남은 시간도 표시됩니다.</translation>
    </message>
    <message>
        <source>Shift+Del in the conversion list, or Ctrl+E in the main window, empties the list. A job being converted stays.</source>
        <translation>변환 목록에서 Shift+Del을 누르거나 메인 창에서 Ctrl+E를 누르면 목록을 비웁니다. 변환 중인 작업은 남습니다.</translation>
    </message>
    <message>
        <source>Ctrl+Del in the conversion list clears the converted jobs.</source>
        <translation>변환 목록에서 Ctrl+Del을 누르면 변환을 마친 작업을 지웁니다.</translation>
    </message>
    <message>
        <source>The Brightness Effect writes the tone colour of the recording as controller 74. Whether you hear it depends on your MIDI device or synthesizer.</source>
        <translation>밝기 효과는 녹음의 음색을 컨트롤러 74로 기록합니다. 실제로 들리는지는 사용하는 MIDI 장치나 신시사이저에 따라 다릅니다.</translation>
    </message>
    <message>
        <source>The brightness gain shifts the measured brightness. 8 suits the range of the human voice; choose a lower value for high voices and instruments and a higher one for low ones.</source>
        <translation>밝기 게인은 측정한 밝기를 조절합니다. 사람 목소리의 음역에는 8이 알맞습니다. 높은 목소리나 악기에는 더 낮은 값을, 낮은 목소리나 악기에는 더 높은 값을 고르십시오.</translation>
    </message>
    <message>
        <source>Onset detection decides where new notes begin. While notes stay connected, the pitch is followed by pitch bend up to one octave up and down, so slides and vibrato stay smooth; choose &quot;every note transition&quot; for instruments with clearly separate notes.</source>
        <translation>음표 시작 감지는 새 음표가 어디서 시작되는지를 정합니다. 음표가 이어지는 동안에는 위아래 한 옥타브까지 피치 벤드로 음높이를 따라가므로 슬라이드와 비브라토가 매끄럽게 유지됩니다. 음이 또렷하게 나뉘는 악기에는 &quot;음높이가 바뀔 때마다&quot;를 고르십시오.</translation>
    </message>
    <message>
        <source>Online Check Update in the Help menu tells you how to get a newer version of Tonquill Pitchloom.</source>
        <translation>도움말 메뉴의 온라인 업데이트 확인에서 톤퀼 피치룸의 새 버전을 받는 방법을 알 수 있습니다.</translation>
    </message>
    <message>
        <source>Online User&apos;s Forum in the Help menu leads you to answers to common questions and to other users of Tonquill Pitchloom.</source>
        <translation>도움말 메뉴의 온라인 사용자 포럼에서 자주 묻는 질문의 답을 찾고 톤퀼 피치룸의 다른 사용자들을 만날 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>pitchloom::AboutDialog</name>
    <message>
        <source>About Tonquill Pitchloom</source>
        <translation>톤퀼 피치룸 정보</translation>
    </message>
</context>
<context>
    <name>pitchloom::CConvertingListDlg</name>
    <message>
        <source>Open wave files</source>
        <translation>웨이브 파일 열기</translation>
    </message>
    <message>
        <source>Remove the selected jobs</source>
        <translation>선택한 작업 지우기</translation>
    </message>
    <message>
        <source>Move the selected jobs down</source>
        <translation>선택한 작업을 아래로 이동</translation>
    </message>
    <message>
        <source>Move the selected jobs up</source>
        <translation>선택한 작업을 위로 이동</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>편집(&amp;E)</translation>
    </message>
    <message>
        <source>Change &amp;Instrument...</source>
        <translation>악기 바꾸기(&amp;I)...</translation>
    </message>
    <message>
        <source>MIDI &amp;Option...</source>
        <translation>MIDI 옵션(&amp;O)...</translation>
    </message>
    <message>
        <source>Play &amp;Wave</source>
        <translation>웨이브 재생(&amp;W)</translation>
    </message>
    <message>
        <source>Play &amp;Midi</source>
        <translation>MIDI 재생(&amp;M)</translation>
    </message>
    <message>
        <source>Open Wa&amp;ve Folder</source>
        <translation>웨이브 폴더 열기(&amp;V)</translation>
    </message>
    <message>
        <source>Open Mi&amp;di Folder</source>
        <translation>MIDI 폴더 열기(&amp;D)</translation>
    </message>
    <message>
        <source>View &amp;Error Info</source>
        <translation>오류 정보 보기(&amp;E)</translation>
    </message>
    <message>
        <source>Remove &amp;All</source>
        <translation>모두 지우기(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove Selected</source>
        <translation>선택한 항목 지우기(&amp;R)</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>위로 이동(&amp;U)</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>아래로 이동(&amp;D)</translation>
    </message>
    <message>
        <source>Clear &amp;Done</source>
        <translation>완료된 작업 지우기(&amp;D)</translation>
    </message>
    <message>
        <source>Clear &amp;Error</source>
        <translation>실패한 작업 지우기(&amp;E)</translation>
    </message>
    <message>
        <source>In&amp;vert Selection</source>
        <translation>선택 반전(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>모두 선택(&amp;S)</translation>
    </message>
</context>
<context>
    <name>pitchloom::HelpWindow</name>
    <message>
        <source>Tonquill Pitchloom Help</source>
        <translation>톤퀼 피치룸 도움말</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>뒤로(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>앞으로(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>목차(&amp;C)</translation>
    </message>
</context>
<context>
    <name>pitchloom::MainWindow</name>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Wave Files (*.wav *.WAV)</source>
        <translation>웨이브 파일 (*.wav *.WAV)</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Do you want to remove all items in the list ?</source>
        <translation>목록의 모든 항목을 지우시겠습니까?</translation>
    </message>
</context>
<context>
    <name>pitchloom::MidiOptionDialog</name>
    <message>
        <source>MIDI Option</source>
        <translation>MIDI 옵션</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>찾아보기(&amp;B)...</translation>
    </message>
    <message>
        <source> MIDI Channel %1</source>
        <translation> MIDI 채널 %1</translation>
    </message>
    <message>
        <source> MIDI Control 0x0B - Volume Expression</source>
        <translation> MIDI 컨트롤 0x0B - 익스프레션 볼륨</translation>
    </message>
    <message>
        <source> MIDI Control 0x07 - Channel Volume</source>
        <translation> MIDI 컨트롤 0x07 - 채널 볼륨</translation>
    </message>
    <message>
        <source> New onset only at time of strong volume attack</source>
        <translation> 음량이 강하게 시작될 때만 새 음표 시작</translation>
    </message>
    <message>
        <source> Plus at time of volume and note transition together</source>
        <translation> 음량과 음높이가 함께 바뀔 때도 새 음표 시작</translation>
    </message>
    <message>
        <source> Plus at time of every note transition</source>
        <translation> 음높이가 바뀔 때마다 새 음표 시작</translation>
    </message>
    <message>
        <source>Brightness Effect</source>
        <translation>밝기 효과</translation>
    </message>
    <message>
        <source>&amp;Show this dialog automatically when select wave files</source>
        <translation>웨이브 파일을 고르면 이 창을 자동으로 표시(&amp;S)</translation>
    </message>
    <message>
        <source>Instrument:</source>
        <translation>악기:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>채널:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>볼륨:</translation>
    </message>
    <message>
        <source>Onset detection:</source>
        <translation>음표 시작 감지:</translation>
    </message>
    <message>
        <source>Brightness gain:</source>
        <translation>밝기 게인:</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
</context>
<context>
    <name>pitchloom::PreferenceDialog</name>
    <message>
        <source>Preference</source>
        <translation>환경 설정</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>폴더 선택</translation>
    </message>
    <message>
        <source>&amp;Automatic converting start when open wave files</source>
        <translation>웨이브 파일을 열면 자동으로 변환 시작(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Normalize</source>
        <translation>음량 정규화(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Play current wave file during its conversion</source>
        <translation>변환하는 동안 현재 웨이브 파일 재생(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Sound notify when each conversion is done</source>
        <translation>변환이 끝날 때마다 소리로 알림(&amp;S)</translation>
    </message>
    <message>
        <source>Over&amp;write existing MIDI file</source>
        <translation>기존 MIDI 파일 덮어쓰기(&amp;W)</translation>
    </message>
    <message>
        <source>Where to save MIDI files</source>
        <translation>MIDI 파일 저장 위치</translation>
    </message>
    <message>
        <source>Sa&amp;me folder with wave file</source>
        <translation>웨이브 파일과 같은 폴더(&amp;M)</translation>
    </message>
    <message>
        <source>Sp&amp;ecific folder</source>
        <translation>지정한 폴더(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>찾아보기(&amp;B)...</translation>
    </message>
    <message>
        <source>  English</source>
        <translation>  English (영어)</translation>
    </message>
    <message>
        <source>  Korean</source>
        <translation>  한국어</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>언어(&amp;L):</translation>
    </message>
    <message>
        <source>Invalid folder. Please select another folder.</source>
        <translation>올바르지 않은 폴더입니다. 다른 폴더를 선택하십시오.</translation>
    </message>
    <message>
        <source>Cannot save options to windows registry.</source>
        <translation>설정을 저장할 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>pitchloom::SelectInstrumentDialog</name>
    <message>
        <source>Select Instrument</source>
        <translation>악기 선택</translation>
    </message>
    <message>
        <source>&amp;Class</source>
        <translation>분류(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Instrument</source>
        <translation>악기(&amp;I)</translation>
    </message>
    <message>
        <source>Please select an instrument.</source>
        <translation>악기를 선택하십시오.</translation>
    </message>
</context>
<context>
    <name>pitchloom::TipDialog</name>
    <message>
        <source>Tip of the Day</source>
        <translation>오늘의 팁</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>알고 계셨나요?</translation>
    </message>
    <message>
        <source>Show Tips on StartUp</source>
        <translation>시작할 때 팁 보기</translation>
    </message>
    <message>
        <source>&amp;Next Tip</source>
        <translation>다음 팁(&amp;N)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
</TS>
